#pragma once

#include "cc/vyx/velisse/data/AbilityData.h"

namespace cc::vyx::velisse::data {

// Experience for one ability: a gain in `addExp`, or a cost built from a table row in `exp`.
class ExpData : public AbilityData {
 public:
  using AbilityData::AbilityData;
  std::string className() const override { return "cc.vyx.velisse.data::ExpData"; }

  std::int32_t addExp() const { return addExp_; }
  void setAddExp(std::int32_t addExp) { addExp_ = addExp; }

  void parse(const Json& data) override;

 private:
  std::int32_t addExp_ = 0;
};

using ExpDataPtr = std::shared_ptr<ExpData>;

}  // namespace cc::vyx::velisse::data
