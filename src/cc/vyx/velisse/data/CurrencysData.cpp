/*
 * Holds one record per currency at index type minus one. Addition, subtraction and copying pair
 * the records of two objects by index and write amounts into the existing ones, while parse finds
 * the record through getCurrency. Code that holds a record therefore sees each change.
 */
#include "cc/vyx/velisse/data/CurrencysData.h"

namespace cc::vyx::velisse::data {

namespace {

// Cuts a 64-bit result to 32 bits: -2147483648 minus 1 comes out as 2147483647, with no signed
// overflow on the way.
std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

CurrencysData::CurrencysData() {
  // Index 0 gets type 1 and index 4 gets type 5, the order that the named accessors and
  // getCurrency depend on.
  for (std::size_t i = 0; i < kCount; ++i)
    slots_[i] = std::make_shared<CurrencyData>(static_cast<std::int32_t>(i + 1));
}

CurrencyDataPtr CurrencysData::getCurrency(std::int32_t type) const {
  return type >= 1 && type <= static_cast<std::int32_t>(kCount) ? slots_[type - 1] : nullptr;
}

void CurrencysData::addCurrency(const CurrencysData& value) {
  for (std::size_t i = 0; i < kCount; ++i)
    slots_[i]->setValue(wrap(std::int64_t{slots_[i]->value()} + value.slots_[i]->value()));
}

void CurrencysData::delCurrency(const CurrencysData& value) {
  for (std::size_t i = 0; i < kCount; ++i)
    slots_[i]->setValue(wrap(std::int64_t{slots_[i]->value()} - value.slots_[i]->value()));
}

void CurrencysData::initialize() {
  for (auto& slot : slots_) slot->initialize();
}

void CurrencysData::copy(ObjectBase& target) const {
  ObjectBase::copy(target);
  // Copies amounts alone, since records at the same index stand for the same currency; the target
  // keeps its own records.
  if (auto* t = dynamic_cast<CurrencysData*>(&target))
    for (std::size_t i = 0; i < kCount; ++i) t->slots_[i]->setValue(slots_[i]->value());
}

void CurrencysData::dispose() {
  for (auto& slot : slots_) slot->dispose();
  ObjectBase::dispose();
}

void CurrencysData::parse(const Json& data) {
  const Json* list = Reply::find(data, "currency");
  if (!list || !list->is_array()) return;
  for (const Json& entry : *list) {
    const Json* type = Reply::find(entry, "type");
    if (!type) continue;
    // The record reads the whole entry, so one that names a type but has no value sets the amount
    // to 0.
    if (auto slot = getCurrency(Reply::toInt(*type))) slot->parse(entry);
  }
}

}  // namespace cc::vyx::velisse::data
