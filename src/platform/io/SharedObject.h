#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace platform {

// A small named key-value object that survives restarts: one file in the storage folder,
// written whole and atomically. A missing, unreadable or malformed file reads as an empty
// object. Values are plain (nothing, booleans, numbers, texts); object references are not kept.
class SharedObject {
 public:
  enum class FlushStatus { Flushed, Pending, Failed };

  // The object of that name as it is on disk now (a fresh read on every call).
  static std::shared_ptr<SharedObject> getLocal(std::string_view name);
  // The storage-relative file of a name, escaped (Files::escapeName) so that every name stays
  // one file inside the store's folder.
  static std::string fileOf(std::string_view name);

  explicit SharedObject(std::string name);

  const std::string& name() const { return name_; }
  bool contains(const std::string& key) const { return data_.count(key) != 0; }
  // Nothing when the key is missing.
  Value get(const std::string& key) const;
  // An object reference is stored as nothing.
  void set(const std::string& key, const Value& value);
  void remove(const std::string& key) { data_.erase(key); }
  void clear() { data_.clear(); }
  const std::map<std::string, Value>& data() const { return data_; }

  // Writes the object to disk; the write is done when this returns, so Pending never comes back
  // from this store.
  FlushStatus flush();

 private:
  void read();

  std::string name_;
  std::map<std::string, Value> data_;
};

using SharedObjectPtr = std::shared_ptr<SharedObject>;

}  // namespace platform
