/*
 * Fills one place from a reply element; absent keys reset the id, flag and events, so nothing
 * survives from an earlier parse.
 */
#include "cc/vyx/velisse/data/DateData.h"

namespace cc::vyx::velisse::data {

void DateData::parse(const Json& data) {
  using Rule = Reply::Rule;
  ObjectBase::parse(data);
  Reply::read(data, "date_id", id_, Rule::Always);
  Reply::read(data, "is_active", active_, Rule::Always);
  const Json* events = Reply::get(data, "event_list", Rule::Always);
  // A copy, so the events outlive the reply.
  activeEvents_ = events ? *events : Json();
}

}  // namespace cc::vyx::velisse::data
