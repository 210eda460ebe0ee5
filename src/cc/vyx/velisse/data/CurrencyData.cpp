/*
 * Resets, copies and parses one amount with its type; copying into another kind of object does
 * only the base part.
 */
#include "cc/vyx/velisse/data/CurrencyData.h"

namespace cc::vyx::velisse::data {

void CurrencyData::initialize() {
  value_ = 0;
}

void CurrencyData::copy(ObjectBase& target) const {
  ObjectBase::copy(target);
  if (auto* t = dynamic_cast<CurrencyData*>(&target)) {
    t->type_ = type_;
    t->value_ = value_;
  }
}

void CurrencyData::parse(const Json& data) {
  using R = Reply::Rule;
  Reply::read(data, "type", type_, R::Always);
  Reply::read(data, "value", value_, R::Always);
}

}  // namespace cc::vyx::velisse::data
