#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/data/CredentialStore.h"
#include "cc/vyx/velisse/data/NoticeData.h"
#include "cc/vyx/velisse/data/RoleData.h"

namespace cc::vyx::velisse::data {

// The account, one for the process: the player id of the last login, the account name and
// password, whether the account is bound to a chosen name and password, and the role.
//
// Its byte form is the user file: the account name, then a password field that is always
// written empty. The password itself is kept in a credential store under the user file's name
// (credentialName), set by whoever reads or writes the file. An account that has no password of
// its own (an automatically registered one, never bound) logs in with the automatic-
// registration password, a setting that is never stored.
class UserData : public ObjectBase {
  struct Private {
    explicit Private() = default;
  };

 public:
  // The environment variable holding the automatic-registration password.
  static constexpr const char* AUTO_PASSWORD_SETTING = "VELISSE_AUTO_PASSWORD";

  // Only getInstance builds one.
  explicit UserData(Private);
  std::string className() const override { return "cc.vyx.velisse.data::UserData"; }

  // The account, built on first use with a new role (so the tables must be loaded by then).
  static std::shared_ptr<UserData> getInstance();

  // Where passwords are kept, for every instance to come; until one is given, only in memory
  // for this session.
  static void setCredentialStore(CredentialStorePtr store);
  static CredentialStorePtr credentialStore();
  // The automatic-registration password; read from AUTO_PASSWORD_SETTING until one is given
  // (and again after nothing is given).
  static void setAutoPassword(std::optional<std::string> password);
  static std::string autoPassword();

  const std::string& pid() const { return pid_; }
  const std::string& acct() const { return acct_; }
  void setAcct(std::string acct) { acct_ = std::move(acct); }
  const std::string& pass() const { return pass_; }
  void setPass(std::string pass) { pass_ = std::move(pass); }
  bool isBundle() const { return isBundle_; }
  const NoticeDataPtr& notice() const { return notice_; }
  const RoleDataPtr& role() const { return role_; }
  // The old role is not disposed: whoever still holds it keeps a working role.
  void setRole(RoleDataPtr role) { role_ = std::move(role); }

  // What a login sends: the account's own password, or the automatic-registration password
  // for an account without one.
  std::string loginPassword() const;

  // The user file's name, under which read and write keep the password.
  const std::string& credentialName() const { return credentialName_; }
  void setCredentialName(std::string name) { credentialName_ = std::move(name); }
  // The last write found the password in the file itself (an earlier form) and a lasting store
  // took it: the file should be written again, without it. While no lasting store takes it,
  // the file keeps it.
  bool passwordInFile() const { return passwordInFile_; }

  // A login or binding reply: `pid` always, `is_bundle` when present; nothing else.
  void parse(const Json& data) override;
  // The user file: the account name and an empty password field. The password goes to the
  // credential store (or is forgotten there when the account has none of its own); a password
  // read from the file's own field stays in it while the store does not keep it beyond the
  // session. False when the name is too long for its length prefix.
  bool read(ByteBuffer& bytes) const override;
  // Reads the user file. The password comes from the credential store, or from the file's own
  // field when that is not empty (it then moves to the store, if one lasting takes it). A file cut
  // short leaves the account name and password empty and gives false.
  bool write(ByteBuffer& bytes) override;
  // A new player on the same instance: empties pid, account and password and builds a new
  // role. The bound flag and the notice stay.
  void reset();
  // Drops the observers and the role and forgets the instance: the next use builds a new one.
  void dispose() override;

 private:
  // Puts the password into the store under credentialName, or takes it out when the account
  // has none of its own. False when the password of its own was not kept beyond the session.
  bool keepPassword() const;

  std::string pid_;
  std::string acct_;
  std::string pass_;
  bool isBundle_ = false;
  NoticeDataPtr notice_ = std::make_shared<NoticeData>();
  RoleDataPtr role_ = std::make_shared<RoleData>();
  std::string credentialName_;
  bool passwordInFile_ = false;
  // The password the file's own field held, while no lasting store has taken it.
  std::string filePassword_;
};

using UserDataPtr = std::shared_ptr<UserData>;

}  // namespace cc::vyx::velisse::data
