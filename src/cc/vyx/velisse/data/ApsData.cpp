/*
 * Routes work on three action-point pools through getAp, which maps a type to its pool. Adding,
 * subtracting, clearing and disposing walk types 1 to 3, while parse picks the pool from each
 * entry's type and lets it read the whole entry.
 */
#include "cc/vyx/velisse/data/ApsData.h"

namespace cc::vyx::velisse::data {

namespace {

// The sum is made in 64 bits and then cut to 32, so 2147483647 plus 1 becomes -2147483648 without
// signed overflow. The wide second operand also lets delAp negate -2147483648.
std::int32_t wrapAdd(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a + b));
}

}  // namespace

ApsData::ApsData() = default;

ApDataPtr ApsData::getAp(std::int32_t type) const {
  switch (type) {
    case ApData::NORMAL_AP:
      return ap_;
    case ApData::ARENA_AP:
      return aap_;
    case ApData::PLUNDER_AP:
      return pap_;
    default:
      return nullptr;
  }
}

void ApsData::addAp(const ApsData& other) {
  // Uses getAp's result unchecked, so the three type constants must stay exactly 1 to 3. The sum
  // is not held to the pool's maximum.
  for (std::int32_t t = 1; t <= 3; ++t)
    getAp(t)->setValue(wrapAdd(getAp(t)->value(), other.getAp(t)->value()));
}

void ApsData::delAp(const ApsData& other) {
  for (std::int32_t t = 1; t <= 3; ++t)
    getAp(t)->setValue(wrapAdd(getAp(t)->value(), -std::int64_t{other.getAp(t)->value()}));
}

void ApsData::initialize() {
  for (std::int32_t t = 1; t <= 3; ++t) getAp(t)->initialize();
}

void ApsData::dispose() {
  for (std::int32_t t = 1; t <= 3; ++t) getAp(t)->dispose();
  ObjectBase::dispose();
}

void ApsData::parse(const Json& data) {
  const Json* list = Reply::get(data, "ap", Reply::Rule::True);
  if (!list || !list->is_array()) return;
  for (const Json& entry : *list) {
    const Json* type = Reply::find(entry, "type");
    if (!type) continue;
    // An entry of an unknown type gets null here and is skipped.
    if (auto pool = getAp(Reply::toInt(*type))) pool->parse(entry);
  }
}

}  // namespace cc::vyx::velisse::data
