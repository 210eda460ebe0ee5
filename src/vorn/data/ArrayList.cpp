#include "vorn/data/ArrayList.h"

#include <algorithm>

namespace vorn::data {

std::shared_ptr<ArrayList::Schema> ArrayList::Schema::make(const std::vector<std::string>& keys) {
  auto schema = std::make_shared<Schema>();
  schema->slotsOfKeys_.reserve(keys.size());
  for (const auto& key : keys) {
    auto slot = schema->find(key);
    schema->slotsOfKeys_.push_back(slot >= 0 ? static_cast<std::uint32_t>(slot)
                                             : schema->append(key));
  }
  return schema;
}

std::uint64_t ArrayList::Schema::hashOf(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

std::size_t ArrayList::Schema::probe(std::string_view key, std::uint64_t hash) const {
  const std::size_t mask = buckets_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Bucket& b = buckets_[i];
    if (b.slot == 0 || (b.tag == tag && names_[b.slot - 1] == key)) return i;
  }
}

void ArrayList::Schema::grow(std::size_t count) {
  std::vector<Bucket> old = std::move(buckets_);
  buckets_.assign(count, Bucket{});
  const std::size_t mask = count - 1;
  for (const Bucket& b : old) {
    if (b.slot == 0) continue;
    std::size_t i = hashOf(names_[b.slot - 1]) & mask;
    while (buckets_[i].slot != 0) i = (i + 1) & mask;
    buckets_[i] = b;
  }
}

std::ptrdiff_t ArrayList::Schema::find(std::string_view key) const {
  if (buckets_.empty()) return -1;
  const Bucket& b = buckets_[probe(key, hashOf(key))];
  return b.slot == 0 ? -1 : static_cast<std::ptrdiff_t>(b.slot) - 1;
}

void ArrayList::Schema::makeRoom() {
  // At most half full, so every probe ends soon on an empty bucket.
  if ((used_ + 1) * 2 > buckets_.size()) grow(std::max<std::size_t>(16, buckets_.size() * 2));
}

std::uint32_t ArrayList::Schema::place(std::size_t bucket, const std::string& key,
                                       std::uint64_t hash) {
  Bucket& b = buckets_[bucket];
  auto slot = static_cast<std::uint32_t>(names_.size());
  names_.push_back(key);
  if (b.slot == 0) ++used_;
  b.tag = static_cast<std::uint32_t>(hash >> 32);
  b.slot = slot + 1;
  return slot;
}

std::uint32_t ArrayList::Schema::append(const std::string& key) {
  makeRoom();
  const std::uint64_t hash = hashOf(key);
  return place(probe(key, hash), key, hash);
}

void ArrayList::Schema::reserve(std::size_t n) {
  names_.reserve(n);
  std::size_t count = 16;
  while (count < n * 2) count *= 2;
  if (count > buckets_.size()) grow(count);
}

ArrayList::const_iterator::const_iterator(const ArrayList* list, std::size_t i)
    : list_(list), i_(i) {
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

ArrayList::ArrayList(std::shared_ptr<Schema> schema, std::shared_ptr<const Cells> cells,
                     std::size_t first)
    : schema_(std::move(schema)), cells_(std::move(cells)), first_(first) {}

void ArrayList::fill() const {
  auto* self = const_cast<ArrayList*>(this);
  auto cells = std::move(self->cells_);
  self->cells_.reset();
  self->values_.resize(schema_->size());
  const auto& slots = schema_->slotsOfKeys();
  const std::uint32_t* bound = cells->bounds.data() + first_;
  for (std::size_t column = 0; column < slots.size(); ++column, bound += 2) {
    self->addAt(
        slots[column],
        platform::Value(std::string_view(cells->text).substr(bound[0], bound[1] - bound[0])));
  }
}

std::ptrdiff_t ArrayList::slotOf(std::string_view key) const {
  materialize();
  if (!schema_) return -1;
  auto slot = schema_->find(key);
  if (slot < 0 || static_cast<std::size_t>(slot) >= values_.size() || values_[slot].isNull())
    return -1;
  return slot;
}

bool ArrayList::live(std::size_t slot) const {
  return !schema_->names_[slot].empty() && !values_[slot].isEmpty();
}

ArrayList::Schema& ArrayList::ownSchema() {
  if (!schema_) {
    schema_ = std::make_shared<Schema>();
  } else if (schema_.use_count() > 1) {
    schema_ = std::make_shared<Schema>(*schema_);
  }
  return *schema_;
}

void ArrayList::append(const std::string& key, platform::Value value) {
  Schema& schema = ownSchema();
  // Slots of a schema that were never filled lie below the new one; keep names parallel.
  if (schema.names_.size() != values_.size()) values_.resize(schema.names_.size());
  schema.append(key);
  values_.push_back(std::move(value));
}

bool ArrayList::add(const std::string& key, platform::Value value) {
  if (value.isNull()) return false;
  materialize();
  if (!schema_ || schema_.use_count() > 1) {
    std::ptrdiff_t slot = schema_ ? schema_->find(key) : -1;
    if (slot >= 0 && static_cast<std::size_t>(slot) < values_.size() && !values_[slot].isNull()) {
      if (live(slot)) return false;
      values_[slot] = std::move(value);
    } else {
      append(key, std::move(value));
    }
    ++count_;
    return true;
  }
  // A schema of its own: one probe finds the key or the place where it goes.
  Schema& schema = *schema_;
  schema.makeRoom();
  const std::uint64_t hash = Schema::hashOf(key);
  const std::size_t bucket = schema.probe(key, hash);
  const std::uint32_t mapped = schema.buckets_[bucket].slot;
  if (mapped != 0 && mapped - 1 < values_.size() && !values_[mapped - 1].isNull()) {
    if (live(mapped - 1)) return false;
    values_[mapped - 1] = std::move(value);
  } else {
    if (schema.names_.size() != values_.size()) values_.resize(schema.names_.size());
    schema.place(bucket, key, hash);
    values_.push_back(std::move(value));
  }
  ++count_;
  return true;
}

bool ArrayList::addAt(std::uint32_t slot, platform::Value value) {
  materialize();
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

platform::Value ArrayList::raw(std::string_view key) const {
  auto slot = slotOf(key);
  return slot < 0 ? platform::Value() : values_[slot];
}

void ArrayList::erase(std::size_t slot) {
  values_[slot] = platform::Value();
  ++holes_;
  --count_;
  if (holes_ > 16 && holes_ * 2 > values_.size()) compact();
}

void ArrayList::compact() {
  auto schema = std::make_shared<Schema>();
  std::vector<platform::Value> values;
  values.reserve(values_.size() - holes_);
  schema->reserve(values_.size() - holes_);
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i].isNull()) continue;
    schema->append(schema_->names_[i]);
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
  if (length() == 0) return out;
  for (auto entry : *this) out.push_back(entry.value);
  return out;
}

platform::Value ArrayList::take(std::size_t slot) {
  if (!live(slot)) return {};  // as get() and remove() treat an entry that is not live
  platform::Value value = values_[slot];
  erase(slot);
  return value;
}

platform::Value ArrayList::shift() {
  if (length() == 0) return {};
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (!values_[i].isNull()) return take(i);
  return {};
}

platform::Value ArrayList::pop() {
  if (length() == 0) return {};
  for (std::size_t i = values_.size(); i-- > 0;)
    if (!values_[i].isNull()) return take(i);
  return {};
}

void ArrayList::pushs(const std::shared_ptr<const ArrayList>& other) {
  if (!other || other.get() == this) return;
  for (auto entry : *other) add(entry.key, entry.value);
}

void ArrayList::clear() {
  cells_.reset();
  schema_.reset();
  values_.clear();
  count_ = 0;
  holes_ = 0;
}

void ArrayList::reserve(std::size_t n) {
  materialize();
  ownSchema().reserve(n);
  values_.reserve(n);
}

std::string ArrayList::toString() const {
  return "[List, length=" + std::to_string(length()) + "]";
}

std::string ArrayList::textOf(const platform::Value& value) {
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
