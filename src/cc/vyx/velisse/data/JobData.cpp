/*
 * Reads one category of the board, whose type picks how `list` is kept: ids split at commas, or
 * for type 7 one nested record per job with its own timer. listLength() hides that difference from
 * callers.
 */
#include "cc/vyx/velisse/data/JobData.h"

namespace cc::vyx::velisse::data {

std::size_t JobData::listLength() const {
  if (auto ids = jobIds()) return ids->size();
  if (auto jobs = specialJobs()) return jobs->size();
  return 0;
}

void JobData::parse(const Json& data) {
  // The category's type decides how its list reads, so the ability fields come first.
  AbilityData::parse(data);
  if (const Json* list = Reply::get(data, "list")) {
    if (type_ == SPECIAL_TYPE)
      parseSpecialJobs(*list);
    else if (Reply::truthy(*list))
      list_ = Reply::split(Reply::toText(*list), ',');
    else
      list_ = std::monostate{};
  }
  if (const Json* left = Reply::get(data, "left_time")) time_->setTime(Reply::toInt(*left));
}

void JobData::parseSpecialJobs(const Json& list) {
  if (!std::holds_alternative<SpecialJobs>(list_)) list_ = SpecialJobs{};
  auto& jobs = std::get<SpecialJobs>(list_);
  if (!list.is_array()) return;
  // Walks backwards, so entries with ids 1, 2, 3 are stored as 3, 2, 1.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto job = std::make_shared<JobData>();
    if (const Json* id = Reply::find(*it, "id")) job->id_ = Reply::toInt(*id);
    job->type_ = SPECIAL_TYPE;
    const Json* time = Reply::find(*it, "time");
    // An entry without `time` gets a timer set to 0.
    job->time_->setTime(time ? Reply::toInt(*time) : 0);
    jobs.push_back(std::move(job));
  }
}

}  // namespace cc::vyx::velisse::data
