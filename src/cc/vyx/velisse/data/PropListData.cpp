/*
 * Keeps props in list_ and answers queries by walking it. The filters share one backwards walk,
 * collectReversed, and hand out the stored entries themselves, while getProp builds a separate
 * summed prop. addProp and parse both append without merging, and sort is the one step that
 * reorders what is there.
 */
#include "cc/vyx/velisse/data/PropListData.h"

#include <algorithm>

#include "cc/vyx/velisse/data/EquipData.h"

namespace cc::vyx::velisse::data {

namespace {

// Equipment sorts before items and materials of the same id, and among itself by slot: 3, 2,
// 1, not wearable, then slot 4.
int tieWeight(const PropData& prop) {
  auto* equip = dynamic_cast<const EquipData*>(&prop);
  if (!equip) return 0;
  switch (equip->etype()) {
    case 3:
      return 7;
    case 2:
      return 6;
    case 1:
      return 5;
    case 0:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

// A null is dropped here and skipped in parse, so the walks and sorts can dereference each entry
// unchecked.
void PropListData::addProp(PropDataPtr value) {
  if (value) list_.push_back(std::move(value));
}

void PropListData::removeProp(const PropDataPtr& value) {
  // The search stops at the first match, so an object added twice stays in once. Removal does not
  // dispose it.
  auto it = std::find(list_.begin(), list_.end(), value);
  if (it != list_.end()) list_.erase(it);
}

PropDataPtr PropListData::getPropIndex(const std::string& oid, std::int32_t type) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->oid() == oid && (*it)->type() == type) return *it;
  return nullptr;
}

PropDataPtr PropListData::getProp(std::int32_t id) const {
  PropDataPtr sum;
  std::int64_t count = 0;
  for (const auto& p : list_) {
    if (p->id() != id) continue;
    if (!sum) {
      sum = std::make_shared<PropData>();
      sum->setId(id);
    }
    sum->setType(p->type());
    count += p->count();
  }
  // The sum runs in 64 bits and is then wrapped to 32: counts of 2147483647 and 1 give
  // -2147483648.
  if (sum) sum->setCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(count)));
  return sum;
}

template <class Keep>
std::optional<PropListData::List> PropListData::collectReversed(Keep keep) const {
  List out;
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if (keep(**it)) out.push_back(*it);
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<PropListData::List> PropListData::getTypeProps(std::int32_t type, std::int32_t star,
                                                             std::int32_t flags) const {
  // Team and star must both match, then each set bit can only narrow the result: flags 6 asks for
  // free and unlocked props. WEARABLE_ONLY already turns away whatever is not equipment.
  return collectReversed([&](const PropData& p) {
    if (p.type() != type || p.star() != star) return false;
    auto* equip = dynamic_cast<const EquipData*>(&p);
    if ((flags & EQUIP_ONLY) && !equip) return false;
    if ((flags & FREE_ONLY) && p.state() != PropData::FREE_STATE) return false;
    if ((flags & UNLOCKED_ONLY) && p.locked()) return false;
    if ((flags & WEARABLE_ONLY) && (!equip || equip->etype() == 0)) return false;
    return true;
  });
}

std::optional<PropListData::List> PropListData::getStarProps(std::int32_t star) const {
  return collectReversed([&](const PropData& p) { return p.star() == star; });
}

PropListData::List PropListData::propFilter(std::int32_t type) const {
  return collectReversed([&](const PropData& p) { return p.type() == type; }).value_or(List{});
}

void PropListData::sort() {
  if (list_.size() < 3) return;
  // The lesser key goes first; the second pass must be stable to keep the weight order within an
  // id. Item 5, slot 3 equipment 5 and item 9 end as item 9, equipment 5, item 5.
  std::stable_sort(list_.begin(), list_.end(),
                   [](const auto& a, const auto& b) { return tieWeight(*a) > tieWeight(*b); });
  std::stable_sort(list_.begin(), list_.end(),
                   [](const auto& a, const auto& b) { return a->id() > b->id(); });
}

void PropListData::disposeEntries() {
  // Filters hand out these same objects, so whoever still holds an earlier result is left with
  // disposed props.
  for (auto& p : list_) p->dispose();
  list_.clear();
}

void PropListData::initialize() {
  ObjectBase::initialize();
  disposeEntries();
}

void PropListData::dispose() {
  disposeEntries();
  ObjectBase::dispose();
}

void PropListData::parse(const Json& data) {
  // The list is not cleared first, so a second array adds to the first, and anything but an array
  // changes nothing.
  if (!data.is_array()) return;
  for (const Json& entry : data) {
    auto prop = PropData::getPropData(entry);
    if (!prop) continue;
    prop->parse(entry);
    list_.push_back(std::move(prop));
  }
}

}  // namespace cc::vyx::velisse::data
