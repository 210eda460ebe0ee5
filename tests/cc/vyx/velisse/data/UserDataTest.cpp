/*
 * Checks the account object: its file form, the password store beside it, and what login replies,
 * reset and dispose change. As with the task list, read() fills a buffer from the object and
 * write() loads from one. The credential name has to be set before either call, because it selects
 * the store entry that holds the password while the file carries an empty field. user() hands out
 * one shared instance until dispose() is called.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/ServerData.h"
#include "cc/vyx/velisse/support/Account.h"

using namespace cc::vyx::velisse::data;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The base SetUp runs first, and then each test starts with the same credential name, which the
// store checks below rely on.
class Account : public velisse_test::AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    user()->setCredentialName("save/user.s");
  }

  static bool loadBytes(const Bytes& bytes) {
    ByteBuffer in(bytes);
    return user()->write(in);
  }
};

const Bytes kAb{0, 2, 0x61, 0x62, 0, 0};
// The earlier form: account ab, password pw written in the file.
const Bytes kAbWithPassword{0, 2, 0x61, 0x62, 0, 2, 0x70, 0x77};

}  // namespace

// The name is written behind its two-byte length, and the password field is reduced to a zero
// length.
TEST_F(Account, UserFileHoldsTheNameAndAnEmptyPasswordField) {
  user()->setAcct("ab");
  user()->setPass("secret");
  ByteBuffer out;
  ASSERT_TRUE(user()->read(out));
  EXPECT_EQ(out.bytes(), kAb);
  EXPECT_EQ(store_->get("save/user.s"), "secret");
}

TEST_F(Account, PasswordComesBackFromTheStore) {
  store_->set("save/user.s", "secret");
  ASSERT_TRUE(loadBytes(kAb));
  EXPECT_EQ(user()->acct(), "ab");
  EXPECT_EQ(user()->pass(), "secret");
  EXPECT_FALSE(user()->passwordInFile());
  // Another server's file names another entry.
  user()->setCredentialName("save/user_1.s");
  ASSERT_TRUE(loadBytes(kAb));
  EXPECT_EQ(user()->pass(), "");
}

// Loading is enough to fill the store; the next save then writes the file with the empty field.
TEST_F(Account, PasswordInTheFileMovesToTheStore) {
  ASSERT_TRUE(loadBytes(kAbWithPassword));
  EXPECT_EQ(user()->acct(), "ab");
  EXPECT_EQ(user()->pass(), "pw");
  EXPECT_TRUE(user()->passwordInFile());
  EXPECT_EQ(store_->get("save/user.s"), "pw");
  ByteBuffer out;
  user()->read(out);
  EXPECT_EQ(out.bytes(), kAb);
}

TEST_F(Account, FileCutShortLeavesNameAndPasswordEmpty) {
  // In order: no bytes, half a length, a cut name, no password field, and a password that
  // announces three bytes but has one. The last two have a whole name, and it is dropped all the
  // same.
  const Bytes cases[] = {{}, {0}, {0, 2, 0x61}, {0, 2, 0x61, 0x62}, {0, 2, 0x61, 0x62, 0, 3, 1}};
  for (const auto& bytes : cases) {
    user()->setAcct("old");
    user()->setPass("old");
    EXPECT_FALSE(loadBytes(bytes)) << bytes.size();
    EXPECT_EQ(user()->acct(), "") << bytes.size();
    EXPECT_EQ(user()->pass(), "") << bytes.size();
  }
  Bytes trailing = kAb;
  trailing.push_back(9);
  EXPECT_TRUE(loadBytes(trailing));
  EXPECT_EQ(user()->acct(), "ab");
}

// The stale store entry is not consulted for login. Saving removes it, so it can't come back as
// this guest's password on a later load.
TEST_F(Account, AccountWithoutItsOwnPasswordUsesTheAutomaticOne) {
  store_->set("save/user.s", "stale");
  user()->setAcct("guest1");
  EXPECT_EQ(user()->loginPassword(), kAutoPassword);
  // Saving a guest keeps no password, whether it holds none or the shared one.
  for (const char* pass : {"", kAutoPassword}) {
    store_->set("save/user.s", "stale");
    user()->setPass(pass);
    ByteBuffer out;
    user()->read(out);
    EXPECT_FALSE(store_->get("save/user.s")) << pass;
    EXPECT_EQ(user()->loginPassword(), kAutoPassword);
  }
  user()->setPass("mine");
  EXPECT_EQ(user()->loginPassword(), "mine");
}

// nullopt withdraws a password set in code, so the lookup falls to the environment; an unset
// variable gives an empty text.
TEST_F(Account, AutomaticPasswordIsReadFromTheEnvironment) {
  setenv(UserData::AUTO_PASSWORD_SETTING, "from-env", 1);
  UserData::setAutoPassword(std::nullopt);
  EXPECT_EQ(UserData::autoPassword(), "from-env");
  unsetenv(UserData::AUTO_PASSWORD_SETTING);
  UserData::setAutoPassword(std::nullopt);
  EXPECT_EQ(UserData::autoPassword(), "");
}

// The two fields treat absence differently: without pid the old one is cleared, while without
// is_bundle the flag stays. A numeric pid is turned into text.
TEST_F(Account, ParseReadsOnlyPidAndTheBoundFlag) {
  user()->parse(Json::parse(R"({"pid":12345,"is_bundle":1,"id":7,"acct":"x"})"));
  EXPECT_EQ(user()->pid(), "12345");
  EXPECT_TRUE(user()->isBundle());
  EXPECT_EQ(user()->id(), 0);
  EXPECT_EQ(user()->acct(), "");
  user()->parse(Json::parse(R"({"other":1})"));
  EXPECT_EQ(user()->pid(), "");
  EXPECT_TRUE(user()->isBundle());
  user()->parse(Json::parse(R"({"is_bundle":false})"));
  EXPECT_FALSE(user()->isBundle());
}

// The role is replaced by a new one and not emptied, so code still holding the old role keeps its
// task.
TEST_F(Account, ResetKeepsTheBoundFlagAndLeavesTheOldRoleAlone) {
  auto instance = user();
  user()->parse(Json::parse(R"({"pid":"9","is_bundle":true})"));
  user()->setAcct("ab");
  user()->setPass("pw");
  auto role = std::make_shared<RoleData>();
  role->tasks()->parse(Json::parse(R"({"id":3})"));
  user()->setRole(role);
  user()->reset();
  EXPECT_EQ(user(), instance);
  EXPECT_EQ(user()->pid(), "");
  EXPECT_EQ(user()->acct(), "");
  EXPECT_EQ(user()->pass(), "");
  EXPECT_TRUE(user()->isBundle());
  ASSERT_NE(user()->role(), nullptr);
  EXPECT_NE(user()->role(), role);
  EXPECT_EQ(role->tasks()->list().size(), 1u);
}

TEST_F(Account, DisposeForgetsTheInstance) {
  auto first = user();
  first->setAcct("ab");
  first->dispose();
  EXPECT_EQ(first->role(), nullptr);
  EXPECT_NE(user(), first);
  EXPECT_EQ(user()->acct(), "");
  ASSERT_NE(user()->role(), nullptr);
}

// A negative load or NaN becomes 1000, while 0, 3 and 1000 pass unchanged. The hidden flag needs
// the exact lower-case text.
TEST(ServerData, LoadAndHiddenFlag) {
  ServerData s;
  const struct {
    double load;
    double burden;
  } loads[] = {{-1, 1000}, {std::nan(""), 1000}, {0, 0}, {3, 3}, {1000, 1000}};
  for (const auto& l : loads) {
    s.setBurden(l.load);
    EXPECT_EQ(s.burden, l.burden) << l.load;
  }
  s.setHide("True");
  EXPECT_FALSE(s.hide);
  s.setHide("true");
  EXPECT_TRUE(s.hide);
}
