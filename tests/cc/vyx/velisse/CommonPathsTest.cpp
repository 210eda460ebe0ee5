/*
 * Checks how Common turns relative names into file paths and addresses, and how it stores the
 * chosen server and the user's files. A path gets its language folder, then a place chosen by
 * bits, and comes back as a URL or a native path depending on the platform. The storage tests save
 * and load through the static sid, which selects the user file, so each sets sid before the call.
 * Settings, language and version are put in a known state before each test.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Folders.h"
#include "platform/io/Files.h"
#include "platform/io/SharedObject.h"
#include "vorn/support/Environment.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Common;
using platform::Files;
using vorn::system::System;

namespace {

class CommonPaths : public velisse_test::FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    Common::resetSettings();
    System::setLanguage("zh-CN");
    // The version string decides the form of a path; with this one getPath gives URLs, and the iOS
    // test replaces it.
    env_.set("VELISSE_VERSION", "AND 4,0");
  }
  void TearDown() override {
    Common::resetSettings();
    FoldersTest::TearDown();
  }
  std::string appUrl(const std::string& relative) { return Files::urlOf(application_ / relative); }
  std::string storageUrl(const std::string& relative) { return Files::urlOf(storage_ / relative); }

  vorn::test::Environment env_;
};

}  // namespace

// A marker stands for the folder with its slash, and a run of markers gives that folder once. A
// slash written after a marker therefore appears twice. With 0 as place no root is added.
TEST_F(CommonPaths, LanguageMarkerRunsBecomeOneFolder) {
  EXPECT_EQ(Common::getPath("ui/{lang}item/a.png"), appUrl("assets/ui/zh-CN/item/a.png"));
  EXPECT_EQ(Common::getPath("ui/{lang}{lang}x.png"), appUrl("assets/ui/zh-CN/x.png"));
  // The separator written after the marker stays.
  EXPECT_EQ(Common::getPath("ui/{lang}/item/server.png", 0), "assets/ui/zh-CN//item/server.png");
}

// Bit 1 asks for the file to read, storage first and then the application folder. Bit 2 asks for
// the place to write. Bit 4 asks for a URL, so 5 finds the same file as the default.
TEST_F(CommonPaths, DownloadedCopyWinsUntilItIsDeleted) {
  putApplication("assets/ui/logo.png", "shipped");
  putStorage("assets/ui/logo.png", "copy");
  EXPECT_EQ(Common::getPath("ui/logo.png"), storageUrl("assets/ui/logo.png"));
  EXPECT_EQ(Common::getPath("ui/logo.png", 5), storageUrl("assets/ui/logo.png"));
  std::filesystem::remove(storage_ / "assets/ui/logo.png");
  EXPECT_EQ(Common::getPath("ui/logo.png"), appUrl("assets/ui/logo.png"));
  EXPECT_EQ(Common::getPath("ui/logo.png", 5), appUrl("assets/ui/logo.png"));
  // The write place is the storage file, existing or not; bit 1 wins over bit 2.
  EXPECT_EQ(Common::getPath("ui/logo.png", 2), storageUrl("assets/ui/logo.png"));
  EXPECT_EQ(Common::getPath("ui/logo.png", 3), appUrl("assets/ui/logo.png"));
}

TEST_F(CommonPaths, NativePathOnlyOnIosWithoutTheUrlBit) {
  env_.set("VELISSE_VERSION", "IOS 7,0");
  EXPECT_EQ(Common::getPath("a.png"), (application_ / "assets/a.png").string());
  EXPECT_EQ(Common::getPath("a.png", 5), appUrl("assets/a.png"));
  EXPECT_EQ(Common::getPath("a.png", 2), (storage_ / "assets/a.png").string());
  env_.set("VELISSE_VERSION", "AND 4,0");
  EXPECT_EQ(Common::getPath("a.png"), appUrl("assets/a.png"));
}

// getSysPath leaves the language marker alone, whereas getPath adds assets/ and the language
// folder even when no place is chosen.
TEST_F(CommonPaths, WithoutAPlaceBitThePathComesBackUnchanged) {
  EXPECT_EQ(Common::getSysPath("x/{lang}y", 0), "x/{lang}y");
  EXPECT_EQ(Common::getSysPath("x/y", 4), "x/y");
  EXPECT_EQ(Common::getPath("ui/{lang}a.png", 4), "assets/ui/zh-CN/a.png");
}

// The refused path becomes an empty string for reading and for writing alike. A backslash is
// refused even without any dots.
TEST_F(CommonPaths, EscapingPathGivesNothingAndTouchesNothing) {
  for (const char* path : {"../../etc/passwd", "ui/../../x", "ui\\x"}) {
    EXPECT_EQ(Common::getPath(path, 1), "") << path;
    EXPECT_EQ(Common::getPath(path, 2), "") << path;
  }
  EXPECT_EQ(Common::getSysPath("/etc/passwd", 1), "");
}

TEST_F(CommonPaths, UpdateAndIconPaths) {
  Common::update = "https://upd.example/";
  EXPECT_EQ(Common::getResSevPath("update/update.xml"), "https://upd.example/update/update.xml");
  EXPECT_EQ(Common::getAbilityPath(1), "ui/icon/a_1.png");
  EXPECT_EQ(Common::getAbilityPath(7), "ui/icon/a_7.png");
  // The marker stays in the result, for getPath to replace later.
  EXPECT_EQ(Common::getAbilityTextPicPath(3), "ui/{lang}item/a_t_3.png");
  EXPECT_EQ(Common::getContestIconPath(5), "ui/icon/c_5.png");
  // Abilities run from 1 to 7 and contest icons from 1 to 5; outside these ranges there is no
  // value.
  for (int type : {0, 8, -1}) {
    EXPECT_FALSE(Common::getAbilityPath(type)) << type;
    EXPECT_FALSE(Common::getAbilityTextPicPath(type)) << type;
  }
  EXPECT_FALSE(Common::getContestIconPath(6));
  EXPECT_FALSE(Common::getContestIconPath(0));
}

TEST_F(CommonPaths, ATableCellNamesAFileOnlyInsideItsFolder) {
  EXPECT_EQ(Common::getCellPath("ui/scene/", "park", ".jpg"), "ui/scene/park.jpg");
  EXPECT_EQ(Common::getCellPath("tex/", "girls/7_1", ".dbs"), "tex/girls/7_1.dbs");
  using namespace std::string_literals;
  // The literals are std::string because the last one contains a null character. As a plain C
  // string it would end at "park", a valid name.
  for (const std::string& cell :
       {""s, ".."s, "../park"s, "a/../../park"s, "/etc/park"s, "a\\park"s, "C:park"s, "park\0x"s})
    EXPECT_EQ(Common::getCellPath("ui/scene/", cell, ".jpg"), "") << cell;
}

// Without a stored choice load sets sid to -1 and leaves the account name as it was. Server 0 uses
// user.s without a number, and the account gets a file of its own.
TEST_F(CommonPaths, FirstStartLooksForTheUserFileOfNoServerThenSavesTheChosenOne) {
  user()->setAcct("stale");
  Common::load();
  EXPECT_EQ(Common::sid, -1);
  EXPECT_EQ(user()->credentialName(), "save/user_-1.s");
  EXPECT_EQ(user()->acct(), "stale");

  Common::sid = 0;
  user()->setAcct("ab");
  Common::save();
  EXPECT_TRUE(std::filesystem::exists(storage_ / "save/user.s"));
  EXPECT_TRUE(std::filesystem::exists(storage_ / "save/ab.save"));

  // A wrong sid and an emptied user show that load brings both back from storage.
  Common::sid = 7;
  user()->reset();
  Common::load();
  EXPECT_EQ(Common::sid, 0);
  EXPECT_EQ(user()->acct(), "ab");
}

TEST_F(CommonPaths, SwitchingServersReadsEachServersFiles) {
  const struct {
    std::int32_t sid;
    const char* acct;
  } servers[] = {{0, "ab"}, {1, "cd"}};
  for (const auto& s : servers) {
    Common::sid = s.sid;
    user()->reset();
    user()->setAcct(s.acct);
    Common::saveUser();
  }
  // Reading starts only after both servers are saved, so a shared file would show the second
  // account for the first server.
  for (const auto& s : servers) {
    Common::sid = s.sid;
    user()->reset();
    Common::loadUser();
    EXPECT_EQ(user()->acct(), s.acct);
  }
}

TEST_F(CommonPaths, BadServerChoiceLeavesSid) {
  Common::sid = 4;
  auto so = platform::SharedObject::getLocal(Common::SHARED_NAME);
  // Text, a boolean and an empty value are not numbers, and true is not taken as 1.
  for (const platform::Value& bad :
       {platform::Value("x"), platform::Value(true), platform::Value()}) {
    so->set(Common::SHARED_SERVER, bad);
    ASSERT_EQ(so->flush(), platform::SharedObject::FlushStatus::Flushed);
    Common::loadServer();
    EXPECT_EQ(Common::sid, 4) << bad.toString();
  }
  putStorage(platform::SharedObject::fileOf(Common::SHARED_NAME), "{garbage");
  Common::loadServer();
  EXPECT_EQ(Common::sid, 4);
  // A fraction is cut, not rounded: 2.9 gives server 2.
  so->set(Common::SHARED_SERVER, 2.9);
  so->flush();
  Common::loadServer();
  EXPECT_EQ(Common::sid, 2);
}
