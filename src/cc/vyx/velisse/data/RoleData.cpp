/*
 * Builds the parts of a role once and spreads a reply over them. The parts are never replaced
 * here, so parsing again updates the same objects.
 */
#include "cc/vyx/velisse/data/RoleData.h"

namespace cc::vyx::velisse::data {

// Members are built in declaration order, so girls_ must stay declared ahead of honors_, which is
// handed it here.
RoleData::RoleData()
    : ap_(std::make_shared<ApsData>()),
      date_(std::make_shared<DatesData>()),
      tasks_(std::make_shared<TasksData>()),
      girls_(std::make_shared<GirlsData>()),
      job_(std::make_shared<JobsData>()),
      study_(std::make_shared<StudysData>()),
      friends_(std::make_shared<FriendsData>()),
      honors_(std::make_shared<HonorsData>(girls_)),
      bag_(std::make_shared<BagData>()),
      fun_(std::make_shared<FunData>()) {}

void RoleData::parse(const Json& data) {
  using Rule = Reply::Rule;
  PlayerData::parse(data);
  Reply::read(data, "code", code_, Rule::Present);
  if (const Json* task = Reply::get(data, "task", Rule::True)) tasks_->parse(*task);
  // The key only opens the gate: ap_, like fun_ below, gets the whole reply.
  if (Reply::isTrue(data, "ap")) ap_->parse(data);
  if (Reply::present(data, "fun_key")) fun_->parse(data);
  if (const Json* job = Reply::get(data, "job", Rule::True)) job_->parse(*job);
  if (const Json* study = Reply::get(data, "study", Rule::True)) study_->parse(*study);
  if (const Json* gf = Reply::get(data, "gf", Rule::True)) girls_->parse(*gf);
  Reply::read(data, "vip_end_date", vipTime_, Rule::Present);
  if (const Json* achieve = Reply::get(data, "achieve", Rule::True)) honors_->parse(*achieve);
  // The default rule is Present, so an empty or zero date still reaches date_, unlike the parts
  // read under True.
  if (const Json* date = Reply::get(data, "date")) date_->parse(*date);
  bag_->parse(data);
}

void RoleData::dispose() {
  bag_->dispose();
  PlayerData::dispose();
}

}  // namespace cc::vyx::velisse::data
