#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc::vyx::velisse::data {

// The account's two save files in the storage folder: the user file of each server (account
// name; the password lives in the credential store) and the role file of each account (task
// progress). A file is written whole to a temporary file that then replaces the old one, so a
// failed save keeps the old file.
class SaveFiles {
 public:
  SaveFiles() = delete;

  // "save/user.s" for server 0, else "save/user_" + the id + ".s" (-1: no server chosen yet).
  static std::string userFileName(std::int32_t sid);
  // "save/" + the account name + ".save", the name kept as one file-name component: every byte
  // but letters, digits and "_+-." (and the dots of a name of dots only) becomes "%XX".
  // Nothing for an empty name.
  static std::optional<std::string> roleFileName(std::string_view acct);

  // The whole file of that path in the storage folder; nothing when it is missing, unreadable
  // or the path would leave the folder.
  static std::optional<std::vector<std::uint8_t>> load(std::string_view relative);
  // False when the file could not be written; the old file then stays as it was.
  static bool save(std::string_view relative, const std::vector<std::uint8_t>& bytes);

  // The user file of that server into the account. False when there is none (the account
  // stays as it was) or it is cut short. A file that still holds the password is written again
  // without it.
  static bool loadUser(std::int32_t sid);
  static bool saveUser(std::int32_t sid);
  // The role file of the account into its role's task list; false when there is none.
  static bool loadData();
  static bool saveData();
};

}  // namespace cc::vyx::velisse::data
