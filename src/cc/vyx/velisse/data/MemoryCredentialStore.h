#pragma once

#include <map>

#include "cc/vyx/velisse/data/CredentialStore.h"

namespace cc::vyx::velisse::data {

// Secrets kept in memory only, for the life of the store (which set() counts as lasting).
class MemoryCredentialStore : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string& name) override;
  bool set(const std::string& name, const std::string& secret) override;
  bool erase(const std::string& name) override;

 private:
  std::map<std::string, std::string> secrets_;
};

}  // namespace cc::vyx::velisse::data
