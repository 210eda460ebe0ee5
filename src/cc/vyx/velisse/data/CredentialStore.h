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
  // Keeps the secret under the name, replacing an earlier one; false when it was not kept
  // beyond the running session (a fallback may still keep it until the game ends).
  virtual bool set(const std::string& name, const std::string& secret) = 0;
  // Forgets the secret under the name; false when one may still be kept there.
  virtual bool erase(const std::string& name) = 0;

  // The desktop's secret store; where no secret service answers, a private file of the storage
  // folder, and where that fails too, this session's memory.
  static std::shared_ptr<CredentialStore> system();
};

using CredentialStorePtr = std::shared_ptr<CredentialStore>;

}  // namespace cc::vyx::velisse::data
