#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cc/vyx/velisse/data/AbilityData.h"
#include "cc/vyx/velisse/data/TimerData.h"

namespace cc::vyx::velisse::data {

class JobData;
using JobDataPtr = std::shared_ptr<JobData>;

// One job category of the job board. Its `type` is the category (6 the contest job, 7 the
// special jobs); `list` is none, the offered job ids, or for type 7 one JobData per special job.
class JobData : public AbilityData {
 public:
  static constexpr std::int32_t CONTEST_TYPE = 6;
  static constexpr std::int32_t SPECIAL_TYPE = 7;

  using JobIds = std::vector<std::string>;
  using SpecialJobs = std::vector<JobDataPtr>;
  using List = std::variant<std::monostate, JobIds, SpecialJobs>;

  JobData() = default;
  std::string className() const override { return "cc.vyx.velisse.data::JobData"; }

  const List& list() const { return list_; }
  bool hasList() const { return !std::holds_alternative<std::monostate>(list_); }
  // Entries of either kind of list; 0 without one.
  std::size_t listLength() const;
  const JobIds* jobIds() const { return std::get_if<JobIds>(&list_); }
  const SpecialJobs* specialJobs() const { return std::get_if<SpecialJobs>(&list_); }
  const TimerDataPtr& time() const { return time_; }

  void parse(const Json& data) override;

 private:
  void parseSpecialJobs(const Json& list);

  List list_;
  TimerDataPtr time_ = std::make_shared<TimerData>();
};

}  // namespace cc::vyx::velisse::data
