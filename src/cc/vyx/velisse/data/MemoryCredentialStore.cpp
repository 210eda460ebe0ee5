/*
 * Backs the credential interface with a map, in which a second set() of a name replaces its
 * secret.
 */
#include "cc/vyx/velisse/data/MemoryCredentialStore.h"

namespace cc::vyx::velisse::data {

std::optional<std::string> MemoryCredentialStore::get(const std::string& name) {
  auto it = secrets_.find(name);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool MemoryCredentialStore::set(const std::string& name, const std::string& secret) {
  secrets_[name] = secret;
  return true;
}

bool MemoryCredentialStore::erase(const std::string& name) {
  // Erasing an unknown name changes nothing and still counts as success.
  secrets_.erase(name);
  return true;
}

}  // namespace cc::vyx::velisse::data
