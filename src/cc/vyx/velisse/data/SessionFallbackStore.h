#pragma once

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"

namespace cc::vyx::velisse::data {

// A lasting store that keeps a secret in memory for the running session whenever the lasting
// store refuses it, so a login still works until the game ends.
class SessionFallbackStore : public CredentialStore {
 public:
  explicit SessionFallbackStore(CredentialStorePtr lasting) : lasting_(std::move(lasting)) {}

  // This session's copy first: it is newer than anything the lasting store may hold.
  std::optional<std::string> get(const std::string& name) override;
  // True when kept, lastingly or for the session.
  bool set(const std::string& name, const std::string& secret) override;
  bool erase(const std::string& name) override;

 private:
  CredentialStorePtr lasting_;
  MemoryCredentialStore session_;
};

}  // namespace cc::vyx::velisse::data
