#pragma once

#include "cc/vyx/velisse/data/CredentialStore.h"

namespace cc::vyx::velisse::data {

// The desktop's Secret Service (the login keyring), reached over the session bus. Every call
// waits for the answer; where no service answers, each call simply fails. Entries are keyed by
// the name and the storage folder, so two storage folders never share one.
class SecretServiceStore : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string& name) override;
  bool set(const std::string& name, const std::string& secret) override;
  bool erase(const std::string& name) override;
};

}  // namespace cc::vyx::velisse::data
