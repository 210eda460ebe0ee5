#pragma once

#include <filesystem>

#include "cc/vyx/velisse/data/CredentialStore.h"

namespace cc::vyx::velisse::data {

// Secrets kept in files of a private folder of the storage folder, for desktops where no
// secret service answers: one file per name (the name escaped into one file-name component),
// mode 0600 in a folder of mode 0700 that belongs to the user. A folder or file that is a link
// or belongs to another user is refused, and each file is written whole to a temporary file
// that then replaces the old one.
class PrivateFileStore : public CredentialStore {
 public:
  static constexpr const char* kFolderName = "credentials";

  std::optional<std::string> get(const std::string& name) override;
  bool set(const std::string& name, const std::string& secret) override;
  bool erase(const std::string& name) override;

  // The file-name component of a name: letters, digits and "_+-." stay, every other byte (and
  // the dots of an all-dots name) becomes %XX.
  static std::string fileNameOf(const std::string& name);

 private:
  // The file of the name in the private folder; nothing when the folder cannot be made private.
  static std::optional<std::filesystem::path> fileOf(const std::string& name);
};

}  // namespace cc::vyx::velisse::data
