/*
 * Holds the process-wide account and splits its persistence in two: the name goes to the user
 * file, the password to a credential store. The instance, the store and the automatic password
 * share one static Settings, so the latter two outlive a disposed account. The credential name
 * must be set before read or write, or the store is not consulted for the password.
 */
#include "cc/vyx/velisse/data/UserData.h"

#include <cstdlib>

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"

namespace cc::vyx::velisse::data {

namespace {

struct Settings {
  std::shared_ptr<UserData> instance;
  CredentialStorePtr store;
  std::optional<std::string> autoPassword;
};

Settings& settings() {
  // Built on first call, so it is ready even for callers running during static initialization.
  static Settings s;
  return s;
}

}  // namespace

UserData::UserData(Private) {}

std::shared_ptr<UserData> UserData::getInstance() {
  auto& s = settings();
  if (!s.instance) s.instance = std::make_shared<UserData>(Private{});
  return s.instance;
}

void UserData::setCredentialStore(CredentialStorePtr store) {
  settings().store = std::move(store);
}

CredentialStorePtr UserData::credentialStore() {
  auto& s = settings();
  if (!s.store) s.store = std::make_shared<MemoryCredentialStore>();
  return s.store;
}

void UserData::setAutoPassword(std::optional<std::string> password) {
  settings().autoPassword = std::move(password);
}

std::string UserData::autoPassword() {
  auto& s = settings();
  // Unset and empty differ: an empty password is a given value and stops the environment from
  // being read again.
  if (!s.autoPassword) {
    const char* value = std::getenv(AUTO_PASSWORD_SETTING);
    s.autoPassword = value ? value : "";
  }
  return *s.autoPassword;
}

std::string UserData::loginPassword() const {
  return pass_.empty() ? autoPassword() : pass_;
}

void UserData::parse(const Json& data) {
  Reply::read(data, "pid", pid_, Reply::Rule::Always);
  Reply::read(data, "is_bundle", isBundle_, Reply::Rule::Present);
}

bool UserData::read(ByteBuffer& bytes) const {
  if (acct_.size() > ByteBuffer::kMaxTextBytes) return false;
  bool kept = keepPassword();
  bytes.writeUTF(acct_);
  // Until a lasting store has taken it, the password the file held stays in the file: dropping
  // it would lose it for good when the game ends.
  bool keepInFile = !kept && !filePassword_.empty() && pass_ == filePassword_;
  // A password changed since the file was read no longer equals filePassword_, so it is not
  // written here.
  bytes.writeUTF(keepInFile ? pass_ : std::string());
  return true;
}

bool UserData::write(ByteBuffer& bytes) {
  passwordInFile_ = false;
  auto acct = bytes.readUTF();
  // A missing name makes this empty too, so one test covers both fields.
  auto field = acct ? bytes.readUTF() : std::nullopt;
  if (!field) {
    acct_.clear();
    pass_.clear();
    return false;
  }
  acct_ = std::move(*acct);
  filePassword_.clear();
  if (!field->empty()) {
    pass_ = std::move(*field);
    // Also true when the field held the automatic password: the store then drops its entry, and
    // the file can be rewritten with an empty field.
    passwordInFile_ = keepPassword();
    if (!passwordInFile_) filePassword_ = pass_;
  } else {
    // An empty field is the normal case; a store without an entry leaves the password empty, and
    // loginPassword then falls back to the automatic one.
    pass_ = credentialName_.empty() ? std::string()
                                    : credentialStore()->get(credentialName_).value_or("");
  }
  return true;
}

bool UserData::keepPassword() const {
  if (credentialName_.empty()) return false;
  // The shared password of automatic registration is a setting, not the account's own.
  if (pass_.empty() || pass_ == autoPassword()) {
    // Removes an earlier password under this name, which the next write would otherwise bring
    // back.
    credentialStore()->erase(credentialName_);
    return true;
  }
  return credentialStore()->set(credentialName_, pass_);
}

void UserData::reset() {
  pid_.clear();
  acct_.clear();
  pass_.clear();
  filePassword_.clear();
  // A new object rather than a cleared one, so holders of the old role are not affected.
  role_ = std::make_shared<RoleData>();
}

void UserData::dispose() {
  // Keeps this instance alive until the call returns, whoever else lets it go.
  auto self = settings().instance;
  ObjectBase::dispose();
  role_.reset();
  // Only the registered instance is forgotten; disposing an older one leaves its successor in
  // place.
  if (self.get() == this) settings().instance.reset();
}

}  // namespace cc::vyx::velisse::data
