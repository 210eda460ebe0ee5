/*
 * Creates achievements by kind, reads their state and decides when they are complete. Job results
 * reach a record through update(), where a subclass may raise the step; execute() then asks
 * detect() whether that is enough. The table row is looked up by id at each test, so the id must
 * be set first.
 */
#include "cc/vyx/velisse/data/HonorData.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/HonorCurrencyData.h"
#include "cc/vyx/velisse/data/HonorStudyData.h"
#include "cc/vyx/velisse/data/HonorTopData.h"
#include "cc/vyx/velisse/data/HonorWorkData.h"
#include "cc/vyx/velisse/data/HonorsData.h"
#include "cc/vyx/velisse/data/JobsData.h"

namespace cc::vyx::velisse::data {

namespace {

constexpr const char* kTable = "sys_achievement";

std::int32_t jobCell(const JobsData& job, const char* column) {
  return Reply::textToInt(Common::getConfigValue("sys_job", std::to_string(job.id()), column));
}

}  // namespace

HonorDataPtr HonorData::getHonorData(std::int32_t type) {
  switch (type) {
    case STUDY:
      return std::make_shared<HonorStudyData>();
    case WORK:
      return std::make_shared<HonorWorkData>();
    case TOP:
      return std::make_shared<HonorTopData>();
    case CURRENSY:
      return std::make_shared<HonorCurrencyData>();
    default:
      // Kinds without a class of their own, DATE among them, ignore job results and pass detect()
      // at once.
      return std::make_shared<HonorData>(type);
  }
}

void HonorData::parse(const Json& data) {
  using Rule = Reply::Rule;
  ObjectBase::parse(data);
  // An absent `value` becomes 0, while absent progress keys below keep what the client has
  // counted.
  Reply::read(data, "value", value_, Rule::Always);
  Reply::read(data, "steps", step_, Rule::Present);
  Reply::read(data, "state", state_, Rule::Present);
  Reply::read(data, "page", page_, Rule::Present);
  Reply::read(data, "sort", sort_, Rule::Present);
  Reply::read(data, "count", count_, Rule::Present);
  Reply::read(data, "max_finish_times", maxCount_, Rule::Present);
}

void HonorData::execute(const HonorsData& honors) {
  // A granted achievement that may be completed a limited number of times stays complete.
  if (state_ == 2 && maxCount_ > 0) {
    finished_ = true;
    return;
  }
  if (!activaed_) {
    if (!honors.getActivation(*this)) return;
    // Activation sticks: once met, the requirements are not tested again.
    activaed_ = true;
  }
  // Completing moves the state to 0, so it counts once: from state 1 and count 2, a passed test
  // gives state 0 and count 3, and the next run takes the other branch and leaves the count at 3.
  // State 2 gets here only without a completion limit.
  if ((state_ == 2 || state_ == 1) && detect()) {
    ++count_;
    finished_ = true;
    state_ = 0;
  } else if (state_ == 0) {
    finished_ = true;
  }
}

std::int32_t HonorData::cell(const char* column) const {
  return Reply::textToInt(Common::getConfigValue(kTable, std::to_string(id_), column));
}

bool HonorData::reachedGoal() const {
  return step_ >= cell("steps");
}

std::int32_t HonorData::jobCategory(const JobsData& job) {
  return jobCell(job, "type");
}

bool HonorData::matchesJob(const JobsData& job) const {
  auto ext = Reply::split(Common::getConfigValue(kTable, std::to_string(id_), "ext_type"), '_');
  std::int32_t category = Reply::textToInt(ext[0]);
  // "2_7" asks for category 2 and code 7; "2" alone asks for code 0.
  std::int32_t code = ext.size() > 1 ? Reply::textToInt(ext[1]) : 0;
  return jobCategory(job) == category && jobCell(job, "code") == code;
}

}  // namespace cc::vyx::velisse::data
