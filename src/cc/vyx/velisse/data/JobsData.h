#pragma once

#include <optional>
#include <vector>

#include "cc/vyx/velisse/data/ContestData.h"
#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/StoryData.h"
#include "cc/vyx/velisse/data/TimerData.h"

namespace cc::vyx::velisse::data {

// The role's work: the job board's categories, the job under way, its last step's outcome and
// result, and the contest.
class JobsData : public ObjectBase {
 public:
  using Categories = std::vector<JobDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::JobsData"; }

  // The category of the current job's "sys_job" type (type 0 when the job has no row).
  JobDataPtr current() const;
  JobDataPtr getType(std::int32_t type) const;
  // The last contest (6) or special-job (7) category that offers something.
  JobDataPtr getType6() const { return lastOffering(JobData::CONTEST_TYPE); }
  JobDataPtr getType7() const { return lastOffering(JobData::SPECIAL_TYPE); }
  JobDataPtr getJob(std::int32_t id) const;

  std::int32_t pos() const { return pos_; }
  void setPos(std::int32_t pos) { pos_ = pos; }
  const Categories& list() const { return list_; }
  std::int32_t resetCount() const { return resetCount_; }
  const TimerDataPtr& refreshCd() const { return refreshCd_; }
  bool wined() const { return wined_; }
  void setWined(bool wined) { wined_ = wined; }
  std::int32_t winCount() const { return winCount_; }
  std::int32_t rate() const { return rate_; }
  std::int32_t state() const { return state_; }
  const RewardDataPtr& reward() const { return reward_; }
  const NeedDataPtr& need() const { return need_; }
  std::int32_t steps() const { return steps_; }
  std::int32_t maxSteps() const { return maxSteps_; }
  std::int32_t gfId() const { return gfId_; }
  void setGfId(std::int32_t gfId) { gfId_ = gfId; }
  std::int32_t star() const { return star_; }
  std::int32_t reduceRate() const { return reduceRate_; }
  const ContestDataPtr& contest() const { return contest_; }
  // The placing after the last result (an object with `rank` and `score`); nothing when the
  // last reply carried none.
  const std::optional<Json>& rank() const { return rank_; }
  const StoryDataPtr& story() const { return story_; }

  // Clears what a shown result leaves behind: steps, maximum steps, the rate reduction, reward,
  // contest and cost. The board and the job stay.
  void initialize() override;
  void parse(const Json& data) override;

 private:
  JobDataPtr lastOffering(std::int32_t type) const;
  void parseCategories(const Json& list);

  std::int32_t pos_ = 0;
  Categories list_;
  std::int32_t resetCount_ = 0;
  TimerDataPtr refreshCd_ = std::make_shared<TimerData>();
  bool wined_ = false;
  std::int32_t winCount_ = 0;
  std::int32_t rate_ = 0;
  std::int32_t state_ = 0;
  RewardDataPtr reward_ = std::make_shared<RewardData>();
  NeedDataPtr need_ = std::make_shared<NeedData>();
  std::int32_t steps_ = 0;
  std::int32_t maxSteps_ = 0;
  std::int32_t gfId_ = 0;
  std::int32_t star_ = 0;
  std::int32_t reduceRate_ = 0;
  ContestDataPtr contest_ = std::make_shared<ContestData>();
  std::optional<Json> rank_;
  StoryDataPtr story_ = std::make_shared<StoryData>();
};

using JobsDataPtr = std::shared_ptr<JobsData>;

}  // namespace cc::vyx::velisse::data
