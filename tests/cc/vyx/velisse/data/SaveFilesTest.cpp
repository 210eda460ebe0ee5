/*
 * Checks how accounts and task lists are stored on disk. Each server has a user file with the
 * account name, while the password goes to a separate store under that file's name. Each account
 * has a role file whose name is derived from the account name, so the user has to be loaded before
 * the role data. The tests share one user object and clear it between saving and loading, so that
 * what they compare comes from storage.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/support/Account.h"

using namespace cc::vyx::velisse::data;
using Bytes = std::vector<std::uint8_t>;

namespace {

class Saves : public velisse_test::AccountTest {
 protected:
  // Reads the raw file without going through SaveFiles, so the exact bytes on disk can be
  // compared. A missing file gives an empty result.
  Bytes fileBytes(const std::string& relative) {
    std::ifstream in(storage_ / relative, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& relative) { return std::filesystem::exists(storage_ / relative); }
};

// Two texts, each with a two-byte length: "ab", then an empty one where a password would be.
const Bytes kAb{0, 2, 0x61, 0x62, 0, 0};

}  // namespace

// Server 0 has no suffix; other numbers, negative ones included, are appended.
TEST(SaveFileNames, UserFilePerServer) {
  EXPECT_EQ(SaveFiles::userFileName(0), "save/user.s");
  EXPECT_EQ(SaveFiles::userFileName(1), "save/user_1.s");
  EXPECT_EQ(SaveFiles::userFileName(-1), "save/user_-1.s");
}

// Characters that could separate folders or are not plain ASCII are written as % and two hex
// digits for each byte. The percent sign itself is escaped too, so "a/b" and "a%2Fb" get different
// files. Names made only of one or two dots are escaped, while dots beside other characters stay.
// An empty account has no file name.
TEST(SaveFileNames, RoleFileNameIsConfinedToTheSaveFolder) {
  const struct {
    std::string acct;
    std::optional<std::string> name;
  } cases[] = {
      {"ab", "save/ab.save"},
      {"a.b", "save/a.b.save"},
      {"..a", "save/..a.save"},
      {"a_b+c-d", "save/a_b+c-d.save"},
      {"\xE5\xB0\x8F", "save/%E5%B0%8F.save"},
      {"", std::nullopt},
      {".", "save/%2E.save"},
      {"..", "save/%2E%2E.save"},
      {"../x", "save/..%2Fx.save"},
      {"a/b", "save/a%2Fb.save"},
      {"a*b", "save/a%2Ab.save"},
      {"/etc/passwd", "save/%2Fetc%2Fpasswd.save"},
      {"..\\x", "save/..%5Cx.save"},
      {"C:x", "save/C%3Ax.save"},
      {"a%2Fb", "save/a%252Fb.save"},
      {std::string("a\0b", 3), "save/a%00b.save"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFiles::roleFileName(c.acct), c.name) << c.acct;
}

// The second save is shorter than the first, so leftover bytes would show. The folder must then
// hold just one entry, meaning no helper file remains.
TEST_F(Saves, SaveCreatesTheFolderAndReplacesTheFile) {
  ASSERT_TRUE(SaveFiles::save("save/user.s", {1, 2, 3}));
  EXPECT_EQ(fileBytes("save/user.s"), (Bytes{1, 2, 3}));
  ASSERT_TRUE(SaveFiles::save("save/user.s", {4}));
  EXPECT_EQ(SaveFiles::load("save/user.s"), (Bytes{4}));
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(storage_ / "save"),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_FALSE(SaveFiles::load("save/none.s"));
}

// Since "save" is a plain file, the folder cannot be made and the save returns false. A path that
// climbs out of the storage folder is refused as well, and nothing is written there.
TEST_F(Saves, FailedSaveReportsFailure) {
  // A file where the folder should be.
  std::ofstream(storage_ / "save") << "x";
  EXPECT_FALSE(SaveFiles::save("save/user.s", {1}));
  EXPECT_FALSE(SaveFiles::save("../outside.s", {1}));
  EXPECT_FALSE(std::filesystem::exists(storage_.parent_path() / "outside.s"));
}

// The file ends with an empty password field, and the store holds the password under the key
// "save/user.s". Loading has to join the two again.
TEST_F(Saves, UserFileRoundTripKeepsThePasswordOutOfTheFile) {
  user()->setAcct("ab");
  user()->setPass("secret");
  ASSERT_TRUE(SaveFiles::saveUser(0));
  EXPECT_EQ(fileBytes("save/user.s"), kAb);
  EXPECT_EQ(store_->get("save/user.s"), "secret");

  user()->dispose();
  ASSERT_TRUE(SaveFiles::loadUser(0));
  EXPECT_EQ(user()->acct(), "ab");
  EXPECT_EQ(user()->pass(), "secret");
}

// The second field here holds six bytes of password. Loading accepts it, moves the password to the
// store and rewrites the file with the field empty. Both output streams are captured around the
// load so that the password showing up in a message would fail the test.
TEST_F(Saves, FileHoldingThePasswordIsRewrittenWithoutIt) {
  ASSERT_TRUE(
      SaveFiles::save("save/user_2.s", {0, 2, 0x61, 0x62, 0, 6, 's', 'e', 'c', 'r', 'e', 't'}));
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(SaveFiles::loadUser(2));
  std::string printed = testing::internal::GetCapturedStderr();
  printed += testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("secret"), std::string::npos);
  EXPECT_EQ(user()->pass(), "secret");
  EXPECT_EQ(store_->get("save/user_2.s"), "secret");
  EXPECT_EQ(fileBytes("save/user_2.s"), kAb);
}

// A load that finds no file returns false and does not clear the user already in memory.
TEST_F(Saves, MissingUserFileLeavesTheAccount) {
  user()->setAcct("ab");
  EXPECT_FALSE(SaveFiles::loadUser(5));
  EXPECT_EQ(user()->acct(), "ab");
}

// Both accounts are saved before either is loaded, so a shared file name would let the second
// overwrite the first.
TEST_F(Saves, EachServerHasItsUserFileAndEachAccountItsRoleFile) {
  const struct {
    std::int32_t sid;
    const char* acct;
    std::int32_t task;
  } accounts[] = {{0, "ab", 3}, {1, "cd", 4}};
  for (const auto& a : accounts) {
    user()->reset();
    user()->setAcct(a.acct);
    user()->role()->tasks()->parse(Json{{"id", a.task}});
    ASSERT_TRUE(SaveFiles::saveUser(a.sid));
    ASSERT_TRUE(SaveFiles::saveData());
  }
  EXPECT_TRUE(exists("save/user.s"));
  EXPECT_TRUE(exists("save/user_1.s"));
  EXPECT_TRUE(exists("save/ab.save"));
  EXPECT_TRUE(exists("save/cd.save"));

  for (const auto& a : accounts) {
    user()->reset();
    // This sets the account name from which loadData derives its file, so the order matters after
    // the reset.
    ASSERT_TRUE(SaveFiles::loadUser(a.sid));
    ASSERT_TRUE(SaveFiles::loadData());
    EXPECT_EQ(user()->acct(), a.acct);
    ASSERT_EQ(user()->role()->tasks()->list().size(), 1u);
    EXPECT_EQ(user()->role()->tasks()->list()[0]->id(), a.task);
  }
}

// Saving and loading derive the same escaped name, so the tasks are found again, and no file
// appears one folder up.
TEST_F(Saves, AccountNameWithSeparatorsKeepsItsRoleFileInTheSaveFolder) {
  user()->setAcct("../ab");
  user()->role()->tasks()->parse(Json{{"id", 3}});
  ASSERT_TRUE(SaveFiles::saveData());
  EXPECT_FALSE(exists("ab.save"));
  EXPECT_TRUE(exists("save/..%2Fab.save"));
  user()->reset();
  user()->setAcct("../ab");
  ASSERT_TRUE(SaveFiles::loadData());
  ASSERT_EQ(user()->role()->tasks()->list().size(), 1u);
  EXPECT_EQ(user()->role()->tasks()->list()[0]->id(), 3);
}

// The count promises two tasks. After its two bytes come ten for the task with id 5, then only two
// of the next. Loading reports failure but keeps the complete task, so false does not mean that
// the list is unchanged.
TEST_F(Saves, TruncatedRoleFileKeepsTheCompleteTasks) {
  user()->setAcct("ab");
  ASSERT_TRUE(SaveFiles::save("save/ab.save", {0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(SaveFiles::loadData());
  ASSERT_EQ(user()->role()->tasks()->list().size(), 1u);
  EXPECT_EQ(user()->role()->tasks()->list()[0]->id(), 5);
}
