/*
 * Merges props into the bag's list and takes them out again, using find to decide which entry a
 * prop belongs to. Single adds and removals go through addProp and delProp, and the list forms
 * repeat these from last to first. The index forms look an entry up by slot index and team and
 * share changeCount, which drops an entry that reaches zero. Parsing and list adds sort the list
 * afterwards; a single add does not.
 */
#include "cc/vyx/velisse/data/BagData.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::data {

namespace {

std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

// A prop with a slot index is looked up by index and team. One without is matched by id and type
// against entries that also lack an index, so it never merges into an indexed one.
PropDataPtr BagData::find(const PropData& value) const {
  if (!value.oid().empty()) return list_->getPropIndex(value.oid(), value.type());
  // Without a slot index the team alone would match every other kind of the same team.
  const auto& entries = list_->list();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const PropData& p = **it;
    if (p.oid().empty() && p.id() == value.id() && p.type() == value.type()) return *it;
  }
  return nullptr;
}

// The delta is 64 bits wide so that callers can negate any 32-bit count before the sum is cut back
// to 32 bits.
void BagData::changeCount(const PropDataPtr& entry, std::int64_t delta) {
  entry->setCount(wrap(entry->count() + delta));
  if (entry->count() <= 0) list_->removeProp(entry);
}

void BagData::addProp(PropDataPtr value) {
  if (!value) return;
  // Such a piece skips the search and is appended even when one with the same id is already held.
  bool unmergeable = value->oid().empty() && value->type() == PropData::EQUIP;
  if (!unmergeable) {
    if (auto entry = find(*value)) {
      // The held entry takes the count and the passed object is dropped, so a caller must not
      // assume its pointer is now in the bag.
      entry->setCount(wrap(std::int64_t{entry->count()} + value->count()));
      return;
    }
  }
  list_->addProp(std::move(value));
}

void BagData::addPropList(const PropListData& value) {
  const auto& entries = value.list();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    auto prop = PropData::create((*it)->type());
    // A type for which create gives null is left out; the remaining entries are still added.
    if (!prop) continue;
    (*it)->copy(*prop);
    addProp(std::move(prop));
  }
  list_->sort();
}

void BagData::delProp(const PropData& value) {
  auto entry = find(value);
  if (!entry) return;
  // With 5 held, taking 3 leaves 2, while taking 5 or 9 removes the entry, so the count does not
  // go negative here.
  if (entry->count() > value.count())
    changeCount(entry, -std::int64_t{value.count()});
  else
    list_->removeProp(entry);
}

void BagData::delPropList(const PropListData& value) {
  // A copy: deleting the bag's own list from itself must not walk a list that shrinks.
  const auto entries = value.list();
  // The copied pointers also keep each prop alive while delProp uses it by reference, even after
  // the bag's list lets go of it.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) delProp(**it);
}

void BagData::delPropIndex(const std::string& oid, std::int32_t type, std::int32_t count) {
  if (auto entry = list_->getPropIndex(oid, type)) changeCount(entry, -std::int64_t{count});
}

void BagData::addPropIndex(const std::string& oid, std::int32_t type, std::int32_t count) {
  if (auto entry = list_->getPropIndex(oid, type)) changeCount(entry, count);
}

void BagData::dispose() {
  currency_->dispose();
  list_->dispose();
  // Lets go of the prop handed to the screens so the bag no longer keeps it alive.
  current_.reset();
  GameData::dispose();
}

void BagData::parse(const Json& data) {
  GameData::parse(data);
  currency_->parse(data);
  if (const Json* goods = Reply::get(data, "goods")) list_->parse(*goods);
  list_->sort();
  Reply::read(data, "max", max_, Reply::Rule::Present);
  max_ = Reply::textToInt(Common::getConfigValue("sys_role", "1", "bag_size"));
  // Taken after the goods are appended, so it counts entries held before this reply too.
  min_ = static_cast<std::int32_t>(list_->length());
}

}  // namespace cc::vyx::velisse::data
