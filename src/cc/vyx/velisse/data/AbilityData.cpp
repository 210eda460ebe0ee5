/*
 * Holds one ability's numbers, which parse() fills from a reply, initialize() zeroes and copy()
 * carries to another instance.
 */
#include "cc/vyx/velisse/data/AbilityData.h"

namespace cc::vyx::velisse::data {

std::int32_t AbilityData::percent() const {
  if (nextExp_ == 0) return 0;
  // Widened to 64 bits before multiplying, as exp_ * 100 would overflow 32 bits from 21474837 on;
  // 50 of 120 gives 41.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(exp_) * 100 / nextExp_);
}

void AbilityData::initialize() {
  type_ = value_ = ovalue_ = exp_ = nextExp_ = 0;
}

void AbilityData::copy(ObjectBase& target) const {
  auto* t = dynamic_cast<AbilityData*>(&target);
  // A target of another type is left unchanged.
  if (!t) return;
  t->value_ = value_;
  t->ovalue_ = ovalue_;
  t->exp_ = exp_;
  t->nextExp_ = nextExp_;
  t->type_ = type_;
}

void AbilityData::parse(const Json& data) {
  using R = Reply::Rule;
  ObjectBase::parse(data);
  Reply::read(data, "level", value_, R::Present);
  Reply::read(data, "exp", exp_, R::Present);
  Reply::read(data, "next_exp", nextExp_, R::Present);
  Reply::read(data, "type", type_, R::Present);
  Reply::read(data, "org_level", ovalue_, R::Present);
}

}  // namespace cc::vyx::velisse::data
