#pragma once

#include <vector>

#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/StoryData.h"
#include "cc/vyx/velisse/data/StudyData.h"

namespace cc::vyx::velisse::data {

// The role's study: the study lines, the current one, the last study's outcome and reward.
class StudysData : public ObjectBase {
 public:
  using Lines = std::vector<StudyDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::StudysData"; }

  StudyDataPtr getStudy(std::int32_t id) const;
  StudyDataPtr current() const { return getStudy(id_); }

  const Lines& list() const { return list_; }
  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  bool wined() const { return wined_; }
  void setWined(bool wined) { wined_ = wined; }
  std::int32_t winCount() const { return winCount_; }
  const RewardDataPtr& reward() const { return reward_; }
  std::int32_t gfId() const { return gfId_; }
  void setGfId(std::int32_t gfId) { gfId_ = gfId; }
  const StoryDataPtr& story() const { return story_; }

  // `study_level` appends its lines to those held, so a later set is found first.
  void parse(const Json& data) override;

 private:
  Lines list_;
  std::int32_t type_ = 0;
  bool wined_ = false;
  std::int32_t winCount_ = 0;
  RewardDataPtr reward_ = std::make_shared<RewardData>();
  std::int32_t gfId_ = 0;
  StoryDataPtr story_ = std::make_shared<StoryData>();
};

using StudysDataPtr = std::shared_ptr<StudysData>;

}  // namespace cc::vyx::velisse::data
