/*
 * Forwards the static calls to the ArrayList inside the shared instance, whose rules on taken
 * names and empty values thereby become the registry's.
 */
#include "vorn/data/DataManager.h"

namespace vorn::data {

bool DataManager::add(const std::string& name, const platform::Value& object) {
  return getInstance()->registry_.add(name, object);
}

bool DataManager::remove(const std::string& name) {
  return getInstance()->registry_.remove(name);
}

platform::Value DataManager::get(const std::string& name) {
  return getInstance()->registry_.get(name);
}

bool DataManager::set(const std::string& name, const platform::Value& object) {
  return getInstance()->registry_.set(name, object);
}

bool DataManager::contains(const std::string& name) {
  return getInstance()->registry_.contains(name);
}

void DataManager::dispose(bool dispose) {
  if (!dispose) return;
  // Held locally so that the instance outlives Singleton::dispose() until its registry is cleared.
  auto instance = getInstance();
  instance->Singleton::dispose();
  instance->registry_.clear();
}

}  // namespace vorn::data
