/*
 * Checks how Common picks the sales channel, routes login, exit and the other store steps to that
 * channel's facade, and plays the background music. The channel tests set Common::platformName and
 * read the facade calls that the fixture collects in calls_; where there is no store, login goes
 * to the test server and exit to the main loop. The music tests work with real files and ask
 * SoundManager what is playing. Both fixtures clean up state that lasts beyond a test: a requested
 * quit, and the sounds with their on/off switch.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cc/vyx/velisse/support/Shell.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "platform/media/TestAudio.h"
#include "support/TestServer.h"
#include "vorn/media/SoundManager.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/support/Environment.h"

using cc::vyx::velisse::Common;
using vorn::media::SoundManager;

namespace {

class Channel : public velisse_test::ShellTest {
 protected:
  void TearDown() override {
    platform::MainLoop::instance().run(1);  // clears a quit asked for by a test
    ShellTest::TearDown();
  }
  bool quitting() { return platform::MainLoop::instance().quitting(); }
  vorn::test::Environment env_;
};

class Music : public velisse_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Writes WAV data under .mp3 names into the application's folder, where bgmPath() looks when
    // there is no downloaded copy.
    for (const char* name : {"bgm1", "bgm2"}) {
      auto bytes = testaudio::wav(3000);
      auto file = application_ / "assets/media/bgm" / (std::string(name) + ".mp3");
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
  }
  void TearDown() override {
    // SoundManager is shared, so sounds are stopped and the switch is turned back on even after a
    // test that left it off.
    SoundManager::stopAll();
    SoundManager::setIsSound(true);
    ShellTest::TearDown();
  }
};

}  // namespace

TEST_F(Channel, PlatformIsTheSettingElseTheSystems) {
  EXPECT_EQ(Common::getPlatform(), "AND");
  // With the setting emptied, the channel follows from the start of the system's version: "AND
  // 4,0" gives AND, and a system that is neither gives "".
  Common::platformName = "";
  const struct {
    const char* version;
    const char* channel;
  } cases[] = {{"IOS 7,0", "IOS"}, {"AND 4,0", "AND"}, {"Linux 6.1", ""}};
  for (const auto& c : cases) {
    env_.set("VELISSE_VERSION", c.version);
    EXPECT_EQ(Common::getPlatform(), c.channel) << c.version;
  }
}

TEST_F(Channel, EachStoreStepCallsItsFacade) {
  // The calls are listed in the order made below: login, initPlatform, gameCenter, pause, show,
  // hide. A store without a given step makes no call for it, so most lists hold login alone.
  const struct {
    const char* channel;
    std::vector<std::string> calls;
  } cases[] = {
      {"360", {"Qh360Util.login"}},
      {"Baidu", {"BaiduUtil.login"}},
      {"Tencent", {"TencentUtil.login"}},
      {"Nduo", {"NduoUtil.login"}},
      {"Gfan", {"GfanUtil.login"}},
      {"Nd91",
       {"Nd91Util.login", "Nd91Util.platform", "Nd91Util.pause", "Nd91Util.showToolBar",
        "Nd91Util.hideToolBar"}},
      {"KY", {"KyUtil.login", "KyUtil.userCenter"}},
  };
  for (const auto& c : cases) {
    calls_.clear();
    Common::platformName = c.channel;
    Common::login();
    Common::initPlatform();
    Common::gameCenter();
    Common::pause();
    Common::show();
    Common::hide();
    EXPECT_EQ(calls_, c.calls) << c.channel;
  }
}

TEST_F(Channel, ExitLogsOutOfTheStoreOrQuits) {
  const struct {
    const char* channel;
    const char* call;  // nullptr: quits at once
  } cases[] = {
      {"360", "Qh360Util.exitSDKHandle"},
      {"Baidu", "BaiduUtil.exitGame"},
      {"Tencent", "TencentUtil.logout"},
      {"Gfan", "GfanUtil.logout"},
      {"Nduo", nullptr},
      {"Nd91", nullptr},
      {"KY", nullptr},
      {"AND", nullptr},
  };
  for (const auto& c : cases) {
    // Clears the quit that the case before asked for; otherwise quitting() would be true from the
    // start.
    platform::MainLoop::instance().run(1);
    calls_.clear();
    Common::platformName = c.channel;
    Common::isLogin = true;
    Common::exit();
    // The flag falls at the first call, even when the store still has to log out. This is what
    // lets the second exit() quit instead of calling the store again.
    EXPECT_FALSE(Common::isLogin) << c.channel;
    if (c.call) {
      EXPECT_EQ(calls_, std::vector<std::string>{c.call}) << c.channel;
      EXPECT_FALSE(quitting()) << c.channel;
      // The store's report of the logout calls exit() again, which now quits.
      Common::exit();
    } else {
      EXPECT_TRUE(calls_.empty()) << c.channel;
    }
    EXPECT_TRUE(quitting()) << c.channel;
    EXPECT_EQ(platform::MainLoop::instance().exitCode(), 0);
  }
}

TEST_F(Channel, PlainLoginRegistersAGuestOrLogsTheAccountIn) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  Common::server = server.url("/");
  // No account is set yet, so this registers a guest; the same call after setAcct() and setPass()
  // logs that account in.
  Common::login();
  user()->setAcct("ab");
  user()->setPass("secret-pw");
  Common::login();
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return server.requests().size() == 2; }));
  testsupport::runFramesUntil(
      [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
  auto logged = server.requests();
  auto fieldsOf = [](const nlohmann::json& request) {
    std::map<std::string, std::string> out;
    for (const auto& f : request["fields"]) out[f[0]] = f[1];
    return out;
  };
  std::map<std::string, std::string> guest, account;
  // Sorted by method and not by position, so the test does not depend on which request the server
  // logs first.
  for (const auto& r : logged) (fieldsOf(r)["m"] == "autoReg" ? guest : account) = fieldsOf(r);
  EXPECT_EQ(guest.count("acct"), 0u);
  EXPECT_EQ(account["m"], "login");
  EXPECT_EQ(account["acct"], "ab");
  EXPECT_EQ(account["pwd"], "secret-pw");
}

TEST_F(Music, SamePieceTwicePlaysOnceAndAgainAfterEverythingStopped) {
  Common::setBgm("bgm1");
  Common::setBgm("bgm1");
  EXPECT_EQ(SoundManager::size(), 1u);
  EXPECT_TRUE(SoundManager::contains(Common::bgmPath("bgm1")));
  // Losing the focus stops every sound; regaining it plays the piece again.
  SoundManager::stopAll();
  // stopAll() ends the sound but leaves the name in Common::bgm. The check for a repeated piece
  // must therefore look at what is playing, or the music would stay silent here.
  Common::setBgm(Common::bgm);
  EXPECT_EQ(SoundManager::size(), 1u);
  Common::setBgm("bgm2");
  EXPECT_EQ(SoundManager::size(), 1u);
  EXPECT_TRUE(SoundManager::contains(Common::bgmPath("bgm2")));
  EXPECT_EQ(Common::bgm, "bgm2");
}

TEST_F(Music, SoundOffKeepsTheEarlierPieceAndTurningOnPlaysNothing) {
  Common::setBgm("bgm1");
  Common::setSound(false);
  EXPECT_EQ(SoundManager::size(), 0u);
  EXPECT_FALSE(SoundManager::isSound());
  Common::setBgm("bgm2");
  // With the sound off a new piece is not even remembered, so turning it on again and replaying
  // Common::bgm brings back bgm1.
  EXPECT_EQ(Common::bgm, "bgm1");
  Common::setSound(true);
  EXPECT_EQ(SoundManager::size(), 0u);
  Common::setBgm(Common::bgm);
  EXPECT_TRUE(SoundManager::contains(Common::bgmPath("bgm1")));
  // An empty name is ignored and does not clear the current piece.
  Common::setBgm("");
  EXPECT_EQ(Common::bgm, "bgm1");
}

TEST_F(Music, PieceIsTheDownloadedCopyWhenThereIsOne) {
  EXPECT_EQ(Common::bgmPath("bgm1"),
            platform::Files::urlOf(application_ / "assets/media/bgm/bgm1.mp3"));
  // The content is no music, but bgmPath() goes by the file being there.
  putStorage("assets/media/bgm/bgm1.mp3", "x");
  EXPECT_EQ(Common::bgmPath("bgm1"),
            platform::Files::urlOf(storage_ / "assets/media/bgm/bgm1.mp3"));
}
