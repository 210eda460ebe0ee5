/*
 * Checks the static System class, whose answers come from VELISSE_ environment variables,
 * PlatformFacts, the main loop and the first root passed to initialize(). That state outlives a
 * test, so the fixture resets System on both sides and puts back what it changed elsewhere.
 * FakeApp stands in as the root, and Environment restores the variables when the fixture is
 * destroyed. A second fixture adds an application folder and a storage folder for the getPath()
 * tests.
 */
#include "vorn/system/System.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/app/PlatformFacts.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "vorn/support/Environment.h"
#include "vorn/support/FakeApp.h"
#include "vorn/utils/DateTimer.h"

namespace fs = std::filesystem;
using platform::Files;
using vorn::system::System;
using vorn::test::Environment;
using vorn::test::FakeApp;

namespace {

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System::reset();
    // The rate belongs to the main loop and not to System, and initialize() and setFrameRate() can
    // both be involved in changing it, so it is saved here and put back in TearDown().
    savedRate = platform::MainLoop::instance().frameRate();
  }
  void TearDown() override {
    System::reset();
    platform::MainLoop::instance().setFrameRate(savedRate);
    platform::PlatformFacts::instance().setScreen(0, 0, 0);
  }

  double savedRate = 30;
  Environment env;
};

}  // namespace

TEST_F(SystemTest, StartValuesUntilTheRootStartsThenOnlyTheFirstRootCounts) {
  EXPECT_FALSE(System::initialized());
  EXPECT_EQ(System::app(), nullptr);
  EXPECT_EQ(System::frameRate(), 24);
  EXPECT_FALSE(System::language().has_value());
  platform::PlatformFacts::instance().setLaunchParameters({{"channel", "7"}});
  // The parameters are already there, but getValue() gives nothing until a root has started.
  EXPECT_FALSE(System::getValue("channel").has_value());

  // Before the root is known the rate is only stored.
  platform::MainLoop::instance().setFrameRate(30);
  System::setFrameRate(12);
  EXPECT_EQ(System::frameRate(), 12);
  EXPECT_EQ(platform::MainLoop::instance().frameRate(), 30);

  // The variable has to be set before initialize(), which takes the start language from it.
  env.set("VELISSE_LANGUAGE", "zh-TW");
  auto first = std::make_shared<FakeApp>();
  System::initialize(first);
  EXPECT_TRUE(System::initialized());
  EXPECT_EQ(System::app(), first);
  EXPECT_EQ(System::frameRate(), 30);  // the stage's rate replaces the stored one
  EXPECT_EQ(System::language(), "zh-TW");
  EXPECT_EQ(System::getValue("channel"), "7");
  EXPECT_FALSE(System::getValue("other").has_value());

  System::setLanguage("zh-CN");
  auto second = std::make_shared<FakeApp>();
  env.set("VELISSE_LANGUAGE", "en");
  // The second root is ignored as a whole: neither the root nor the language from the environment
  // replaces what is there.
  System::initialize(second);
  EXPECT_EQ(System::app(), first);
  EXPECT_EQ(System::language(), "zh-CN");

  System::setFrameRate(40);
  EXPECT_EQ(platform::MainLoop::instance().frameRate(), 40);
  // The parameters are held by PlatformFacts, so they would otherwise reach later tests.
  platform::PlatformFacts::instance().setLaunchParameters({});
}

TEST_F(SystemTest, InitializeStartsTheGameClock) {
  platform::ManualClock clock(9000, 1.7e12);
  // The timer is shared, so a start time left by another test is dropped first.
  vorn::utils::DateTimer::getInstance()->dispose();
  clock.advance(400);
  auto root = std::make_shared<FakeApp>();
  System::initialize(root);
  clock.advance(250);
  // The game clock counts from initialize(), so the 400 before it is left out. timer() starts from
  // 1.7e12 and includes both steps, 400 + 250 = 650.
  EXPECT_EQ(System::gameTimer(), 250);
  EXPECT_EQ(System::timer(), 1.7e12 + 650);
  vorn::utils::DateTimer::getInstance()->dispose();
}

TEST_F(SystemTest, DeviceFamilyFromTheLastWordOfTheDescription) {
  struct Case {
    const char* description;
    const char* system;
    const char* device;
  };
  // The system text is the description without its last word and without spaces. The device comes
  // from that last word: a known family name contained in it is returned, a word that matches none
  // comes back unchanged, as iPod4,1 does, and an empty last word gives "unknown".
  const Case cases[] = {
      {"iPhone OS 7.0 iPhone4,1", "iPhoneOS7.0", "iPhone4"},
      {"iPhone OS 7.0 iPhone5,2", "iPhoneOS7.0", "iPhone"},
      {"iPhone OS 11 iPhone10,3", "iPhoneOS11", "iPhone1"},  // contains "iPhone1"
      {"iPhone OS 7 iPhone1,1", "iPhoneOS7", "iPhone1,1"},
      {"iPhone OS 7 iPhone1,2", "iPhoneOS7", "iPhone1"},
      {"iPhone OS 7 iPad2,5", "iPhoneOS7", "iPad2"},
      {"iPhone OS 7 iPod5,1", "iPhoneOS7", "iPod"},
      {"iPhone OS 7 iPod4,1", "iPhoneOS7", "iPod4,1"},
      {"Linux 6.1 x86_64", "Linux6.1", "x86_64"},
      {"Linux 6.1 ", "Linux6.1", "unknown"},
  };
  for (const Case& c : cases) {
    // The description is read again on later calls, so the cases need no reset between them.
    env.set("VELISSE_OS", c.description);
    EXPECT_EQ(System::system(), c.system) << c.description;
    EXPECT_EQ(System::device(), c.device) << c.description;
  }
}

TEST_F(SystemTest, PlatformTextCarriesManufacturerVersionAndDebuggerFlag) {
  env.set("VELISSE_MANUFACTURER", "Maker");
  env.set("VELISSE_VERSION", "IOS 7,0,14,0");
  // A null value removes the variable, and a missing flag reads as false.
  env.set("VELISSE_DEBUGGER", nullptr);
  // The text is manufacturer, version and flag, joined by single spaces.
  EXPECT_EQ(System::SVD(), "Maker IOS 7,0,14,0 false");
  EXPECT_EQ(System::ver(), "IOS 7,0,14,0");
  EXPECT_FALSE(System::isDebuger());

  env.set("VELISSE_VERSION", "AND 4,0");
  env.set("VELISSE_DEBUGGER", "1");
  EXPECT_EQ(System::SVD(), "Maker AND 4,0 true");
  EXPECT_TRUE(System::isDebuger());
}

TEST_F(SystemTest, DpiIsTheNumberAfterDpUpToTheNextField) {
  EXPECT_EQ(System::dpiOf("A=t&SA=t&DP=326"), 326);
  // Fields after it end the number instead of spoiling it.
  EXPECT_EQ(System::dpiOf("A=t&DP=326&L=zh-CN"), 326);
  // The field is also found at the very start, with no "&" before it.
  EXPECT_EQ(System::dpiOf("DP=160"), 160);
  // An encoded "&DP=" inside another field's value is that field's text.
  EXPECT_EQ(System::dpiOf("OS=x%26DP%3D9&DP=264"), 264);
  // Text that is not a number, an empty value and a missing field all give not-a-number instead of
  // 0, so a caller has to test with isnan().
  EXPECT_TRUE(std::isnan(System::dpiOf("A=t&DP=abc")));
  EXPECT_TRUE(std::isnan(System::dpiOf("A=t&DP=")));
  EXPECT_TRUE(std::isnan(System::dpiOf("A=t&SA=t")));

  platform::PlatformFacts::instance().setScreen(640, 1136, 326);
  EXPECT_EQ(System::DPI(), 326);
  EXPECT_EQ(System::R(), "640x1136");
  EXPECT_EQ(System::RX(), 640);
  EXPECT_EQ(System::RY(), 1136);
}

TEST_F(SystemTest, DensityIndependentWidthUsesTheFullScreenWidth) {
  struct Case {
    const char* version;
    int fullWidth;
    double dpi;
    double dpw;
  };
  // The two versions scale from different densities: 640 * 163 / 326 = 320 for the first and 720 *
  // 160 / 320 = 360 for the second.
  const Case cases[] = {{"IOS 7,0", 640, 326, 320}, {"AND 4,0", 720, 320, 360}};
  for (const Case& c : cases) {
    // Only the first root counts, so without a reset the second case would still measure the first
    // one's width.
    System::reset();
    env.set("VELISSE_VERSION", c.version);
    platform::PlatformFacts::instance().setScreen(c.fullWidth, 1280, c.dpi);
    auto root = std::make_shared<FakeApp>(c.fullWidth, 1280);
    System::initialize(root);
    EXPECT_DOUBLE_EQ(System::DPW(), c.dpw) << c.version;
    EXPECT_DOUBLE_EQ(System::WIDE(), c.fullWidth / c.dpi) << c.version;
  }
}

TEST_F(SystemTest, MemoryInKilobytesAndMegabytes) {
  // The figure moves between readings; page-sized moves stay far below these bounds.
  double bytes = System::getMemory("B");
  // The checks below divide by this figure, so the test stops here if it is 0.
  ASSERT_GT(bytes, 0);
  EXPECT_NEAR(System::getMemory("KB") * 1024 / bytes, 1, 0.05);
  // Without an argument the result is in kilobytes.
  EXPECT_NEAR(System::getMemory() * 1024 / bytes, 1, 0.05);
  EXPECT_NEAR(System::getMemory("MB") * 1048576 / bytes, 1, 0.05);
  // "GB" is not converted; the plain number of bytes comes back.
  EXPECT_NEAR(System::getMemory("GB") / bytes, 1, 0.05);
}

namespace {

// Puts an application folder and a storage folder under one temporary root. logo.png exists only
// in the first and both.png in both, so the URL that getPath() returns shows which folder it
// chose.
class SystemPathTest : public SystemTest {
 protected:
  void SetUp() override {
    // The base must run first: its reset would otherwise clear the language that is set below.
    SystemTest::SetUp();
    std::string base = (fs::temp_directory_path() / "velisse-path-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so `base` holds the real path
    // only after this call.
    ASSERT_TRUE(::mkdtemp(base.data()));
    root = base;
    fs::create_directories(root / "app" / "assets" / "ui" / "zh-CN");
    fs::create_directories(root / "store" / "assets" / "ui" / "zh-CN");
    Files::setFolder(Files::Folder::Application, root / "app");
    Files::setFolder(Files::Folder::Storage, root / "store");
    touch(root / "app" / "assets" / "ui" / "zh-CN" / "logo.png");
    touch(root / "app" / "assets" / "ui" / "both.png");
    touch(root / "store" / "assets" / "ui" / "both.png");
    env.set("VELISSE_VERSION", "AND 4,0");
    System::setLanguage("zh-CN");
  }
  void TearDown() override {
    // The folders are unset before they are deleted, so Files does not go on pointing at paths
    // that are gone.
    Files::setFolder(Files::Folder::Application, {});
    Files::setFolder(Files::Folder::Storage, {});
    fs::remove_all(root);
    SystemTest::TearDown();
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  // The folder is resolved because the temporary directory may be reached through a symbolic link.
  // The rest is appended as it is, since canonical() fails on a file that does not exist.
  std::string url(const char* folder, const char* rel) {
    return Files::urlOf(fs::canonical(root / folder) / rel);
  }

  fs::path root;
};

}  // namespace

TEST_F(SystemPathTest, TypeZeroOnlyReplacesTheLanguage) {
  EXPECT_EQ(System::getPath("assets/ui/{lang}logo.png"), "assets/ui/zh-CN/logo.png");
  // The placeholder becomes the language and a slash, two in a row still give a single "zh-CN/",
  // and type 0 leaves the ".." as it is.
  EXPECT_EQ(System::getPath("x/{lang}{lang}y/../z", 0), "x/zh-CN/y/../z");
  EXPECT_EQ(System::getPath("plain"), "plain");
}

TEST_F(SystemPathTest, TypeOnePrefersTheStorageCopy) {
  // The storage folder has no logo.png, so the lookup falls back to the application folder.
  EXPECT_EQ(System::getPath("assets/ui/{lang}logo.png", 1, false),
            url("app", "assets/ui/zh-CN/logo.png"));
  EXPECT_EQ(System::getPath("assets/ui/both.png", 1, false), url("store", "assets/ui/both.png"));
  // Missing everywhere: the application folder's file all the same.
  EXPECT_EQ(System::getPath("assets/none.png", 1, false), url("app", "assets/none.png"));
  // Type 2 is the storage file whether or not it exists.
  EXPECT_EQ(System::getPath("assets/ui/{lang}logo.png", 2, false),
            url("store", "assets/ui/zh-CN/logo.png"));
}

TEST_F(SystemPathTest, NativePathsOnIosUrlsElsewhere) {
  std::string native = (fs::canonical(root / "store") / "assets/ui/both.png").string();
  EXPECT_EQ(System::getPath("assets/ui/both.png", 1, true), url("store", "assets/ui/both.png"));
  // A native path needs both the IOS version and a true third argument; with either one missing
  // the result is a URL.
  env.set("VELISSE_VERSION", "IOS 7,0");
  EXPECT_EQ(System::getPath("assets/ui/both.png", 1, true), native);
  EXPECT_EQ(System::getPath("assets/ui/both.png", 1, false), url("store", "assets/ui/both.png"));
}

TEST_F(SystemPathTest, PathsThatLeaveTheirFolderGiveNothing) {
  for (const char* path : {"../secret", "assets/../../x", "/etc/passwd", "assets\\ui\\a.png",
                           "C:/x", "{lang}../../x", ""}) {
    // Types 1 and 2 refuse a path that climbs above its folder, an absolute or drive path,
    // backslashes and an empty string. "{lang}../../x" goes down one level and up two, so it
    // leaves the folder as well. Type 0 is left out because it does not resolve paths.
    for (int type : {1, 2}) EXPECT_EQ(System::getPath(path, type, false), "") << path << type;
  }
}
