/*
 * Keeps one ability record per type at index type minus one and fills the records from either of
 * two reply shapes. Text goes through parseText to setAbility, while a list goes through
 * parseList, which lets each slot's record parse its own object. Both write into the existing
 * records, so pointers handed out earlier show the new values; after construction only replace
 * puts another record in a slot.
 */
#include "cc/vyx/velisse/data/AbilitysData.h"

namespace cc::vyx::velisse::data {

namespace {

bool isAbilityType(std::int32_t type) {
  return type >= 1 && type <= 7;
}

}  // namespace

AbilitysData::AbilitysData() {
  for (std::size_t i = 0; i < kCount; ++i)
    slots_[i] = std::make_shared<AbilityData>(static_cast<std::int32_t>(i + 1));
}

AbilityDataPtr AbilitysData::getAbilityData(std::int32_t type) const {
  return isAbilityType(type) ? slots_[type - 1] : nullptr;
}

// The vector is new but its pointers are the slots' own, so changing a record through it changes
// this object.
std::vector<AbilityDataPtr> AbilitysData::getAbilitys() const {
  return {std::begin(slots_), std::end(slots_)};
}

void AbilitysData::setAbility(std::int32_t type, std::int32_t value) {
  if (!isAbilityType(type)) return;
  // An initialized slot holds type 0, so the type is written again together with the level.
  slots_[type - 1]->setType(type);
  slots_[type - 1]->setValue(value);
}

// The setters pass fixed types 3 to 7, so the index is not checked. Ignoring null keeps every slot
// filled, which the loops in initialize and copy rely on.
void AbilitysData::replace(std::int32_t type, AbilityDataPtr v) {
  if (v) slots_[type - 1] = std::move(v);
}

void AbilitysData::initialize() {
  for (auto& slot : slots_) slot->initialize();
}

void AbilitysData::copy(ObjectBase& target) const {
  ObjectBase::copy(target);
  auto* t = dynamic_cast<AbilitysData*>(&target);
  if (!t) return;
  for (std::size_t i = 0; i < kCount; ++i) slots_[i]->copy(*t->slots_[i]);
}

void AbilitysData::parse(const Json& data) {
  if (data.is_string())
    parseText(data.get<std::string>());
  else if (data.is_array())
    parseList(data);
}

void AbilitysData::parseText(const std::string& text) {
  for (const auto& piece : Reply::split(text, ',')) {
    auto fields = Reply::split(piece, ':');
    // For "1:20,3:5" the pieces put 20 in slot 0 and 5 in slot 2; a piece without a second field
    // is skipped and the rest still count.
    if (fields.size() < 2) continue;
    setAbility(Reply::textToInt(fields[0]), Reply::textToInt(fields[1]));
  }
}

void AbilitysData::parseList(const Json& list) {
  // Walked backwards so that of two entries for one type the earlier one is parsed last.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Json* type = Reply::find(*it, "type");
    if (!type) continue;
    if (auto slot = getAbilityData(Reply::toInt(*type))) slot->parse(*it);
  }
}

}  // namespace cc::vyx::velisse::data
