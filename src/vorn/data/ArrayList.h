#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/core/basic/IObject.h"

namespace vorn::data {

// The framework's dictionary: text keys to values, with a count, enumerated in insertion order.
//
// An entry is live when its key is not "" and its value is not empty (nothing, "", 0, NaN,
// false). Only live entries are found, replaced or removed by key; entries that are not live are
// still stored and enumerated. The count moves with every accepted add and remove, so a key whose
// stored value is empty can be added again and counts twice.
class ArrayList : public platform::Object, public core::basic::IObject {
 public:
  // Keys laid out once and shared by many lists built alike (the rows of one table), so that a
  // row costs one vector of values. Repeated keys share one slot.
  class Schema {
   public:
    static std::shared_ptr<Schema> make(const std::vector<std::string>& keys);
    // The slot of each key given to make(), by position.
    const std::vector<std::uint32_t>& slotsOfKeys() const { return slotsOfKeys_; }
    std::size_t size() const { return names_.size(); }

   private:
    friend class ArrayList;
    // Open addressing: a probe reads one bucket and looks at the key only when the hash tags
    // agree, and each key is stored once, in names_.
    struct Bucket {
      std::uint32_t tag = 0;
      std::uint32_t slot = 0;  // slot + 1; 0 marks an empty bucket
    };

    static std::uint64_t hashOf(std::string_view key);
    // The bucket holding the key, else the empty bucket where it would go.
    std::size_t probe(std::string_view key, std::uint64_t hash) const;
    void grow(std::size_t buckets);
    // The slot the key names, or -1.
    std::ptrdiff_t find(std::string_view key) const;
    // Appends the key as a new slot, which the key names from now on.
    std::uint32_t append(const std::string& key);
    // Grows the buckets when one more key would fill more than half of them.
    void makeRoom();
    // Appends the key at the bucket probe() gave for it.
    std::uint32_t place(std::size_t bucket, const std::string& key, std::uint64_t hash);
    void reserve(std::size_t n);

    std::vector<std::string> names_;
    std::vector<Bucket> buckets_;
    std::size_t used_ = 0;
    std::vector<std::uint32_t> slotsOfKeys_;
  };

  // What enumeration yields.
  struct Entry {
    const std::string& key;
    const platform::Value& value;
  };

  class const_iterator {
   public:
    using difference_type = std::ptrdiff_t;
    using value_type = Entry;
    const_iterator() = default;
    Entry operator*() const;
    const_iterator& operator++();
    const_iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    friend class ArrayList;
    const_iterator(const ArrayList* list, std::size_t i);
    void skip();
    const ArrayList* list_ = nullptr;
    std::size_t i_ = 0;
  };

  // The text a table's rows keep their cells in until a row is first read: most rows of most
  // tables are never read, so a table is parsed without making every cell a value.
  struct Cells {
    std::string text;
    // Begin and end of every cell in `text`, row after row.
    std::vector<std::uint32_t> bounds;
  };

  ArrayList() = default;
  // An empty list laid out after `schema`; fill it with addAt().
  explicit ArrayList(std::shared_ptr<Schema> schema);
  // A list laid out after `schema` whose values are the texts of the schema's keys' cells,
  // from `cells->bounds[first]` on, added in key order when the list is first used.
  ArrayList(std::shared_ptr<Schema> schema, std::shared_ptr<const Cells> cells, std::size_t first);

  std::string className() const override { return "vorn.data::ArrayList"; }

  // False when contains(key) or the value is nothing; else stores it (replacing a stored empty
  // value) and counts one more.
  bool add(const std::string& key, platform::Value value);
  // add() for the key at `slot` of this list's schema, while the list is still freshly built.
  bool addAt(std::uint32_t slot, platform::Value value);
  // Replaces a live entry's value with a value that is not nothing.
  bool set(const std::string& key, const platform::Value& value);
  // The value of a live entry, else nothing.
  platform::Value get(std::string_view key) const;
  // The live entry's value without a copy, else null.
  const platform::Value* find(std::string_view key) const;
  // The value stored under the key, live or not (a table's empty cell reads ""); nothing when
  // the key is not stored.
  platform::Value raw(std::string_view key) const;
  bool remove(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  std::uint32_t length() const {
    materialize();
    return count_;
  }
  bool isEmpty() const { return length() == 0; }

  const_iterator begin() const {
    materialize();
    return const_iterator(this, 0);
  }
  const_iterator end() const {
    materialize();
    return const_iterator(this, values_.size());
  }
  std::vector<std::string> keys() const;

  // Every stored value in enumeration order; empty when the count is 0.
  std::vector<platform::Value> toArray() const;
  std::vector<platform::Value> toVector() const { return toArray(); }
  // Takes the first (last) entry: its value as get() reads it, removed as remove() does.
  platform::Value shift();
  platform::Value pop();
  // Offers every entry of `other` to add(); keys already present keep their values.
  void pushs(const std::shared_ptr<const ArrayList>& other);
  void clear();
  void dispose() override { clear(); }

  // Room for `n` entries without rehashing.
  void reserve(std::size_t n);

  std::string toString() const;
  std::string listToString(const std::string& delimiter = ",") const;
  // A value as text; a nested list gives its toString().
  static std::string textOf(const platform::Value& value);

  // Reading a named property is the direct read of the stored value.
  platform::Value getProperty(const std::string& name) const override { return raw(name); }
  bool hasProperty(const std::string& name) const override { return slotOf(name) >= 0; }

 private:
  void materialize() const {
    if (cells_) fill();
  }
  // Turns the kept cell texts into values (on a const list too: reading it is not a change).
  void fill() const;
  // The slot holding the key, or -1.
  std::ptrdiff_t slotOf(std::string_view key) const;
  bool live(std::size_t slot) const;
  // A schema of this list's own, copied from a shared one before a change of layout.
  Schema& ownSchema();
  void append(const std::string& key, platform::Value value);
  void erase(std::size_t slot);
  void compact();
  platform::Value take(std::size_t slot);

  std::shared_ptr<Schema> schema_;
  // Parallel to the schema's names; nothing marks a slot whose entry was removed.
  std::vector<platform::Value> values_;
  std::uint32_t count_ = 0;
  std::size_t holes_ = 0;
  std::shared_ptr<const Cells> cells_;
  std::size_t first_ = 0;
};

using ArrayListPtr = std::shared_ptr<ArrayList>;

}  // namespace vorn::data
