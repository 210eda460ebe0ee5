#pragma once

#include "cc/vyx/velisse/data/ApData.h"

namespace cc::vyx::velisse::data {

// The three action-point pools: normal, arena and plunder.
class ApsData : public ObjectBase {
 public:
  ApsData();
  std::string className() const override { return "cc.vyx.velisse.data::ApsData"; }

  // The pool of type 1 to 3; null for any other type.
  ApDataPtr getAp(std::int32_t type) const;
  const ApDataPtr& ap() const { return ap_; }
  const ApDataPtr& aap() const { return aap_; }
  const ApDataPtr& pap() const { return pap_; }

  void addAp(const ApsData& other);
  void delAp(const ApsData& other);

  void initialize() override;
  void dispose() override;
  // Reads the `ap` list of a whole reply (or a bundle's object), each object into the pool of
  // its type; a later object for the same pool wins.
  void parse(const Json& data) override;

 private:
  ApDataPtr ap_ = std::make_shared<ApData>(ApData::NORMAL_AP);
  ApDataPtr aap_ = std::make_shared<ApData>(ApData::ARENA_AP);
  ApDataPtr pap_ = std::make_shared<ApData>(ApData::PLUNDER_AP);
};

using ApsDataPtr = std::shared_ptr<ApsData>;

}  // namespace cc::vyx::velisse::data
