#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "vorn/data/ArrayList.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::data {

// The process-wide registry of named objects: every table under its file's base name, and the
// asset cache under "assets". The first registration under a name wins.
class DataManager : public utils::design::Singleton {
 public:
  DataManager() : Singleton(typeid(DataManager), "vorn.data::DataManager") {}

  static std::shared_ptr<DataManager> getInstance() {
    return Singleton::getInstance<DataManager>();
  }

  // False when the name is taken or the object is nothing.
  static bool add(const std::string& name, const platform::Value& object);
  static bool remove(const std::string& name);
  static platform::Value get(const std::string& name);
  static bool set(const std::string& name, const platform::Value& object);
  static bool contains(const std::string& name);
  // With true, drops the registry: the next use starts a new, empty one.
  static void dispose(bool dispose);
  using Singleton::dispose;

  const ArrayList& registry() const { return registry_; }

 private:
  ArrayList registry_;
};

}  // namespace vorn::data
