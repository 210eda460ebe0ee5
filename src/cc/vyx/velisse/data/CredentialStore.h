#pragma once

#include <memory>
#include <optional>
#include <string>

namespace cc::vyx::velisse::data {

// A place for secrets kept outside the save files, each under a name (the user file's name).
// Implementations never write a secret to the diagnostics channel.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The secret kept under the name; nothing when none is (or the store cannot be reached).
  virtual std::optional<std::string> get(const std::string& name) = 0;
  // Keeps the secret under the name, replacing an earlier one; false when it was not kept.
  virtual bool set(const std::string& name, const std::string& secret) = 0;
  // Forgets the secret under the name; false when one may still be kept there.
  virtual bool erase(const std::string& name) = 0;

  // The desktop's secret store, falling back to this session's memory where no secret service
  // answers.
  static std::shared_ptr<CredentialStore> system();
};

using CredentialStorePtr = std::shared_ptr<CredentialStore>;

}  // namespace cc::vyx::velisse::data
