/*
 * Merges a reply into the running date: a missing or zero `date_id` or `buff_time` keeps the
 * earlier value.
 */
#include "cc/vyx/velisse/data/DatesData.h"

namespace cc::vyx::velisse::data {

void DatesData::parse(const Json& data) {
  using Rule = Reply::Rule;
  ObjectBase::parse(data);
  Reply::read(data, "date_id", id_, Rule::True);
  Reply::read(data, "buff_time", buffTime_, Rule::True);
  if (const Json* time = Reply::get(data, "reward_time")) rewardTime_->setTime(Reply::toInt(*time));
}

}  // namespace cc::vyx::velisse::data
