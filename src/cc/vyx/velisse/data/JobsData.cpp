/*
 * Takes over the job part of a reply key by key and answers look-ups among the categories. parse()
 * builds new category objects whenever a list arrives, but refills the timer, reward, cost and
 * contest objects in place, so pointers to those stay valid from one reply to the next. The
 * inherited id holds the current job, which current() turns into a category through the job table.
 */
#include "cc/vyx/velisse/data/JobsData.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::data {

namespace {

// Scans from the end, so of several matches the latest entry wins. Entries are dereferenced
// unchecked, which relies on parseCategories() storing no null pointer.
template <class Match>
JobDataPtr lastMatching(const JobsData::Categories& list, Match match) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (match(**it)) return *it;
  return nullptr;
}

}  // namespace

JobDataPtr JobsData::current() const {
  auto type = Reply::textToInt(Common::getConfigValue("sys_job", std::to_string(id_), "type"));
  return getType(type);
}

JobDataPtr JobsData::getType(std::int32_t type) const {
  return lastMatching(list_, [type](const JobData& c) { return c.type() == type; });
}

JobDataPtr JobsData::getJob(std::int32_t id) const {
  return lastMatching(list_, [id](const JobData& c) { return c.id() == id; });
}

// The length test is part of the match: a later empty category is passed over for an earlier one
// of that type with entries.
JobDataPtr JobsData::lastOffering(std::int32_t type) const {
  return lastMatching(list_,
                      [type](const JobData& c) { return c.type() == type && c.listLength() > 0; });
}

// ObjectBase::initialize() is not called, since it would zero id_ and so lose the current job.
void JobsData::initialize() {
  steps_ = 0;
  maxSteps_ = 0;
  reduceRate_ = 0;
  reward_->initialize();
  contest_->initialize();
  need_->initialize();
}

void JobsData::parse(const Json& data) {
  using Rule = Reply::Rule;
  ObjectBase::parse(data);
  // Comes after the base parse, so `cur_job_id` replaces an `id` read from the same reply.
  Reply::read(data, "cur_job_id", id_, Rule::Present);
  Reply::read(data, "pos", pos_, Rule::Present);
  if (const Json* list = Reply::get(data, "job_level", Rule::True)) parseCategories(*list);
  Reply::read(data, "reset_count", resetCount_, Rule::Present);
  if (const Json* cd = Reply::get(data, "job_refresh_time")) refreshCd_->setTime(Reply::toInt(*cd));
  Reply::read(data, "is_win", wined_, Rule::Present);
  Reply::read(data, "win_count", winCount_, Rule::Present);
  Reply::read(data, "finish_rate", rate_, Rule::True);
  Reply::read(data, "state", state_, Rule::Present);
  if (const Json* reward = Reply::get(data, "reward", Rule::True)) reward_->parse(*reward);
  // Set after the reward's own parse, so this outer value has the last word.
  if (const Json* tired = Reply::get(data, "tired_point"))
    reward_->setTiredPoint(Reply::toInt(*tired));
  if (const Json* need = Reply::get(data, "need", Rule::True)) need_->parse(*need);
  Reply::read(data, "steps", steps_, Rule::Present);
  Reply::read(data, "max_steps", maxSteps_, Rule::Present);
  Reply::read(data, "gf_id", gfId_, Rule::Present);
  Reply::read(data, "star", star_, Rule::Present);
  Reply::read(data, "reduce_finish_rate", reduceRate_, Rule::Present);
  if (const Json* contest = Reply::get(data, "contest")) contest_->parse(*contest);
  // Every reply states the placing afresh: without one (or with one that is no object) the old
  // placing is gone.
  const Json* rank = Reply::get(data, "new_rank");
  rank_ = rank && rank->is_object() ? std::optional<Json>(*rank) : std::nullopt;
}

void JobsData::parseCategories(const Json& list) {
  // Only a list replaces the categories; an entry that is no object is no category.
  if (!list.is_array()) return;
  list_.clear();
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto category = std::make_shared<JobData>();
    category->parse(entry);
    list_.push_back(std::move(category));
  }
}

}  // namespace cc::vyx::velisse::data
