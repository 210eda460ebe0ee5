/*
 * An insertion-ordered list of keyed values, split in two: a schema maps keys to slots and can be
 * shared between lists, while each list holds its own values, parallel to the schema's names. A
 * null value marks a vacant slot, which lookups and iteration pass over. Lookups go through
 * slotOf(); additions either append a slot, on a schema made private first, or fill an existing
 * one through addAt(). Removal only vacates a slot, and compact() later closes the gaps.
 */
#include "vorn/data/ArrayList.h"

namespace vorn::data {

// A repeated key shares the slot of its first use: the keys a, b, a give the names a, b and the
// slots 0, 1, 0.
std::shared_ptr<ArrayList::Schema> ArrayList::Schema::make(const std::vector<std::string>& keys) {
  auto schema = std::make_shared<Schema>();
  schema->slotsOfKeys_.reserve(keys.size());
  for (const auto& key : keys) {
    auto [it, inserted] =
        schema->slots_.try_emplace(key, static_cast<std::uint32_t>(schema->names_.size()));
    if (inserted) schema->names_.push_back(key);
    schema->slotsOfKeys_.push_back(it->second);
  }
  return schema;
}

ArrayList::const_iterator::const_iterator(const ArrayList* list, std::size_t i)
    : list_(list), i_(i) {
  // Moves on to the first filled slot, so a new iterator never rests on a vacant one.
  skip();
}

void ArrayList::const_iterator::skip() {
  while (i_ < list_->values_.size() && list_->values_[i_].isNull()) ++i_;
}

ArrayList::Entry ArrayList::const_iterator::operator*() const {
  return Entry{list_->schema_->names_[i_], list_->values_[i_]};
}

ArrayList::const_iterator& ArrayList::const_iterator::operator++() {
  ++i_;
  skip();
  return *this;
}

ArrayList::ArrayList(std::shared_ptr<Schema> schema)
    : schema_(std::move(schema)), values_(schema_ ? schema_->size() : 0) {}

// Gives -1 for a vacant slot as well as for an unknown key. A slot it does return may still hold
// an empty value, so callers that need a live entry test live() too.
std::ptrdiff_t ArrayList::slotOf(std::string_view key) const {
  if (!schema_) return -1;
  auto it = schema_->slots_.find(key);
  if (it == schema_->slots_.end() || it->second >= values_.size()) return -1;
  if (values_[it->second].isNull()) return -1;
  return it->second;
}

// The slot must be in range and the schema set. An entry with an empty name or an empty value
// takes up a slot and is iterated, yet is not live.
bool ArrayList::live(std::size_t slot) const {
  return !schema_->names_[slot].empty() && !values_[slot].isEmpty();
}

// Copy on write: must be called before names or slots change, or other lists sharing the schema
// would see the new keys.
ArrayList::Schema& ArrayList::ownSchema() {
  if (!schema_) {
    schema_ = std::make_shared<Schema>();
  } else if (schema_.use_count() > 1) {
    auto copy = std::make_shared<Schema>();
    copy->slots_ = schema_->slots_;
    copy->names_ = schema_->names_;
    schema_ = std::move(copy);
  }
  return *schema_;
}

void ArrayList::append(const std::string& key, const platform::Value& value) {
  Schema& schema = ownSchema();
  auto slot = static_cast<std::uint32_t>(values_.size());
  // Slots of a schema that were never filled lie below the new one; keep names parallel.
  schema.names_.resize(values_.size());
  schema.names_.push_back(key);
  // A key that was removed earlier is pointed at its new slot, and the old one stays vacant.
  // Adding a and b, removing a and adding it again therefore gives the order b, a.
  schema.slots_.insert_or_assign(key, slot);
  values_.push_back(value);
}

bool ArrayList::add(const std::string& key, const platform::Value& value) {
  if (value.isNull()) return false;
  auto slot = slotOf(key);
  if (slot >= 0) {
    // A live entry is never replaced here; that is left to set().
    if (live(slot)) return false;
    values_[slot] = value;
  } else {
    append(key, value);
  }
  ++count_;
  return true;
}

// Fills a slot the schema already names, so the schema can stay shared. By contrast, add() with
// the key of a vacant slot appends a new slot at the end.
bool ArrayList::addAt(std::uint32_t slot, platform::Value value) {
  if (value.isNull() || slot >= values_.size()) return false;
  if (!values_[slot].isNull() && live(slot)) return false;
  values_[slot] = std::move(value);
  ++count_;
  return true;
}

bool ArrayList::set(const std::string& key, const platform::Value& value) {
  if (value.isNull()) return false;
  auto slot = slotOf(key);
  if (slot < 0 || !live(slot)) return false;
  values_[slot] = value;
  return true;
}

// The pointer leads into the list's own storage, so it must not be kept across a change to the
// list: appending or compacting can move the values.
const platform::Value* ArrayList::find(std::string_view key) const {
  if (key.empty()) return nullptr;
  auto slot = slotOf(key);
  if (slot < 0 || values_[slot].isEmpty()) return nullptr;
  return &values_[slot];
}

platform::Value ArrayList::get(std::string_view key) const {
  const platform::Value* v = find(key);
  return v ? *v : platform::Value();
}

// Also returns empty values and entries under an empty key, which get() reports as null.
platform::Value ArrayList::raw(std::string_view key) const {
  auto slot = slotOf(key);
  return slot < 0 ? platform::Value() : values_[slot];
}

// Later slots keep their numbers, so the schema still fits. The call may compact, however, after
// which slot numbers obtained earlier no longer hold.
void ArrayList::erase(std::size_t slot) {
  values_[slot] = platform::Value();
  ++holes_;
  --count_;
  // Rebuilding costs a full pass, so small lists are left alone: with 17 holes counted, 33 slots
  // are compacted and 34 are not.
  if (holes_ > 16 && holes_ * 2 > values_.size()) compact();
}

void ArrayList::compact() {
  // A new schema is built because other lists may still use the old one; filled slots keep their
  // order.
  auto schema = std::make_shared<Schema>();
  std::vector<platform::Value> values;
  values.reserve(values_.size() - holes_);
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i].isNull()) continue;
    schema->slots_.insert_or_assign(schema_->names_[i], static_cast<std::uint32_t>(values.size()));
    schema->names_.push_back(schema_->names_[i]);
    values.push_back(std::move(values_[i]));
  }
  schema_ = std::move(schema);
  values_ = std::move(values);
  holes_ = 0;
}

bool ArrayList::remove(std::string_view key) {
  if (key.empty()) return false;
  auto slot = slotOf(key);
  if (slot < 0 || !live(slot)) return false;
  erase(slot);
  return true;
}

std::vector<std::string> ArrayList::keys() const {
  std::vector<std::string> out;
  for (auto entry : *this) out.push_back(entry.key);
  return out;
}

std::vector<platform::Value> ArrayList::toArray() const {
  std::vector<platform::Value> out;
  if (count_ == 0) return out;
  for (auto entry : *this) out.push_back(entry.value);
  return out;
}

platform::Value ArrayList::take(std::size_t slot) {
  if (!live(slot)) return {};  // as get() and remove() treat an entry that is not live
  // Copied out first, since erase() clears the slot and may rebuild the storage.
  platform::Value value = values_[slot];
  erase(slot);
  return value;
}

platform::Value ArrayList::shift() {
  if (count_ == 0) return {};
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (!values_[i].isNull()) return take(i);
  return {};
}

platform::Value ArrayList::pop() {
  if (count_ == 0) return {};
  // The test comes before the decrement takes effect, so the unsigned index reaches slot 0 and the
  // loop ends without wrapping.
  for (std::size_t i = values_.size(); i-- > 0;)
    if (!values_[i].isNull()) return take(i);
  return {};
}

void ArrayList::pushs(const std::shared_ptr<const ArrayList>& other) {
  // Adding a list to itself would change the storage being iterated.
  if (!other || other.get() == this) return;
  // For keys live in both lists, add() refuses and this list's value stays.
  for (auto entry : *other) add(entry.key, entry.value);
}

void ArrayList::clear() {
  // Drops only this list's hold on the schema. With no slots left, addAt() fails until add() has
  // appended some.
  schema_.reset();
  values_.clear();
  count_ = 0;
  holes_ = 0;
}

std::string ArrayList::toString() const {
  return "[List, length=" + std::to_string(count_) + "]";
}

std::string ArrayList::textOf(const platform::Value& value) {
  // A nested list appears as its short form, such as "[List, length=2]", not as its contents.
  if (auto nested = value.as<ArrayList>()) return nested->toString();
  return value.toString();
}

std::string ArrayList::listToString(const std::string& delimiter) const {
  std::string out;
  bool first = true;
  for (auto entry : *this) {
    if (!first) out += delimiter;
    first = false;
    out += textOf(entry.value);
  }
  return out;
}

}  // namespace vorn::data
