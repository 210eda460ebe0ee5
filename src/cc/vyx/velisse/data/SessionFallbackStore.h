#pragma once

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/PrivateFileStore.h"

namespace cc::vyx::velisse::data {

// The lasting store (the desktop's secret service) first; where it refuses a secret, a private
// file of the storage folder keeps it; where that fails too, this session's memory keeps it, so
// a login still works until the game ends.
class SessionFallbackStore : public CredentialStore {
 public:
  explicit SessionFallbackStore(
      CredentialStorePtr lasting,
      CredentialStorePtr privateFile = std::make_shared<PrivateFileStore>())
      : lasting_(std::move(lasting)), privateFile_(std::move(privateFile)) {}

  // This session's copy first, then the private file: each only holds a secret that the stores
  // after it refused, so it is the newer one.
  std::optional<std::string> get(const std::string& name) override;
  // True when kept beyond the session; false when only this session keeps it.
  bool set(const std::string& name, const std::string& secret) override;
  bool erase(const std::string& name) override;

 private:
  CredentialStorePtr lasting_;
  CredentialStorePtr privateFile_;
  MemoryCredentialStore session_;
};

}  // namespace cc::vyx::velisse::data
