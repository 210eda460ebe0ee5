/*
 * Moves the account and its role's task list between memory and the storage folder. The direction
 * of the calls is easy to misread: write takes bytes from the buffer into the object, and read
 * fills the buffer from the object. Loading therefore goes load, then write; saving goes read,
 * then save.
 */
#include "cc/vyx/velisse/data/SaveFiles.h"

#include "cc/vyx/velisse/data/UserData.h"
#include "platform/io/Files.h"

namespace cc::vyx::velisse::data {

namespace {

using platform::Files;

}  // namespace

std::string SaveFiles::userFileName(std::int32_t sid) {
  return sid == 0 ? "save/user.s" : "save/user_" + std::to_string(sid) + ".s";
}

std::optional<std::string> SaveFiles::roleFileName(std::string_view acct) {
  if (acct.empty()) return std::nullopt;
  // Escaping rather than refusing: a bound account may hold "/" or "*" and still needs its task
  // progress.
  return "save/" + Files::escapeName(acct) + ".save";
}

std::optional<std::vector<std::uint8_t>> SaveFiles::load(std::string_view relative) {
  return Files::read(Files::Folder::Storage, relative);
}

bool SaveFiles::save(std::string_view relative, const std::vector<std::uint8_t>& bytes) {
  return Files::write(Files::Folder::Storage, relative, bytes);
}

bool SaveFiles::loadUser(std::int32_t sid) {
  auto name = userFileName(sid);
  auto user = UserData::getInstance();
  // Each server's file name also names its credential, so it is set before the account takes in or
  // gives out bytes.
  user->setCredentialName(name);
  auto bytes = load(name);
  if (!bytes) return false;
  ByteBuffer buffer(std::move(*bytes));
  bool read = user->write(buffer);
  // The password has moved to the credential store; the file must not keep a copy.
  if (user->passwordInFile()) saveUser(sid);
  return read;
}

bool SaveFiles::saveUser(std::int32_t sid) {
  auto name = userFileName(sid);
  auto user = UserData::getInstance();
  user->setCredentialName(name);
  ByteBuffer buffer;
  // When read fails, save is not reached and the old file stays.
  return user->read(buffer) && save(name, buffer.bytes());
}

bool SaveFiles::loadData() {
  auto user = UserData::getInstance();
  auto name = roleFileName(user->acct());
  // Both are needed: the account name picks the file, the role holds the task list.
  if (!name || !user->role()) return false;
  auto bytes = load(*name);
  if (!bytes) return false;
  ByteBuffer buffer(std::move(*bytes));
  return user->role()->write(buffer);
}

bool SaveFiles::saveData() {
  auto user = UserData::getInstance();
  auto name = roleFileName(user->acct());
  if (!name || !user->role()) return false;
  ByteBuffer buffer;
  return user->role()->read(buffer) && save(*name, buffer.bytes());
}

}  // namespace cc::vyx::velisse::data
