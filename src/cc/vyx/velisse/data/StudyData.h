#pragma once

#include "cc/vyx/velisse/data/AbilityData.h"

namespace cc::vyx::velisse::data {

// One study line; its id is always the course row of its ability and level.
class StudyData : public AbilityData {
 public:
  using AbilityData::AbilityData;
  std::string className() const override { return "cc.vyx.velisse.data::StudyData"; }

  std::int32_t addExp() const { return addExp_; }
  void setAddExp(std::int32_t addExp) { addExp_ = addExp; }

  void parse(const Json& data) override;

 private:
  std::int32_t addExp_ = 0;
};

using StudyDataPtr = std::shared_ptr<StudyData>;

}  // namespace cc::vyx::velisse::data
