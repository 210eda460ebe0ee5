/*
 * Loads one pool from a reply object, including its type, and passes the countdown on to the
 * pool's timer.
 */
#include "cc/vyx/velisse/data/ApData.h"

namespace cc::vyx::velisse::data {

void ApData::initialize() {
  value_ = 0;
}

void ApData::dispose() {
  time_->dispose();
  ObjectBase::dispose();
}

void ApData::parse(const Json& data) {
  using R = Reply::Rule;
  Reply::read(data, "type", type_, R::Always);
  Reply::read(data, "value", value_, R::Always);
  Reply::read(data, "max_value", max_, R::Always);
  std::int32_t cd = 0;
  Reply::read(data, "ap_cd", cd, R::Always);
  // Runs on every parse, so the new countdown replaces the earlier one.
  time_->setTime(cd);
}

}  // namespace cc::vyx::velisse::data
