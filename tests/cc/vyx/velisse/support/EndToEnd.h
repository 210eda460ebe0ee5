#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Velisse.h"
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/main/TopItem.h"
#include "cc/vyx/velisse/support/FakeAddon.h"
#include "cc/vyx/velisse/support/ScreenWalk.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/Tutorial.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/support/Environment.h"

namespace velisse_test {

// The application as a process runs it, against the local test server on loopback, on an
// injected clock whose wall time is the server's: launches, logins and what the server heard.
class EndToEndTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The application builds its own root; the fixture's stays out of the way.
    cleanUp();
    tables();
    platform::MainLoop::instance().run(1);
    // The protocol's `t` is checked against the server's clock.
    clock.setWall(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count()));
  }
  void TearDown() override {
    walk.writeSheet();
    resetStoreFacades();
    uninstallAddons();
    cc::vyx::velisse::Command::dispose();
    app.reset();
    screen.reset();
    ScreensTest::TearDown();
  }

  void serve(const nlohmann::json& script = nullptr, int startGold = -1) {
    testsupport::TestServer::Options options;
    options.startGold = startGold;
    serve(options, script);
  }
  void serve(testsupport::TestServer::Options options, const nlohmann::json& script = nullptr) {
    if (!script.is_null()) {
      options.script = (storage_ / "script.json").string();
      std::ofstream(options.script) << script.dump();
    }
    server = std::make_unique<testsupport::TestServer>(options);
    ASSERT_TRUE(server->running());
  }

  // A fresh process: the application started on a screen, the one-second wait and the start-up
  // stand-ins walked, the start screen up.
  void launch(const std::string& serverUrl) {
    Navigator::dispose();
    cc::vyx::velisse::Command::dispose();
    resetStoreFacades();
    cleanUp();
    tables();
    // The menu and side buttons as the game ships them.
    shippedTable("fun_key");
    if (!channel.empty()) cc::vyx::velisse::Common::platformName = channel;
    env.set(cc::vyx::velisse::Common::SERVER_SETTING, serverUrl.c_str());
    env.set(cc::vyx::velisse::Common::KEY_SETTING, testsupport::TestServer::kSignKey);
    screen = deviceStage(600, 960);
    app = std::make_shared<Velisse>();
    screen->addChild(app);
    // These runs walk the start-up without its work.
    registerStartUpStandIns();
    tutorialTables();
    // Secrets stay in this test's memory store, not the desktop's.
    cc::vyx::velisse::data::UserData::setCredentialStore(store_);
    focus(platform::Event::ACTIVATE);
    frame(1000);
    frame(16);
    frame(16);
    ASSERT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  }
  void launch() { launch(server->url("/g1/")); }

  void focus(const char* type) {
    platform::Event e(type);
    screen->dispatchEvent(e);
  }

  // Frames until the condition holds (network replies arrive in real time).
  static bool until(const std::function<bool()>& done) { return testsupport::runFramesUntil(done); }
  static bool idle() { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  // Frames until the reply of the last command has been handled and the screens are at rest.
  void waitReply() {
    // A tap's request may leave on a later frame than the tap's.
    for (int i = 0; i < 5; ++i) frame(16);
    ASSERT_TRUE(until([&] {
      frame(16);
      return idle();
    }));
    settle();
  }
  // Frames of 16 ms on the game's clock until the condition holds. Presentations run on that
  // clock and replies in real time, so it gives up only once `frames` frames and 30 s of real
  // time have both passed: a loaded machine slows the replies, not the game's clock.
  bool played(const std::function<bool()>& done, int frames = 2000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; !done(); ++i) {
      if (i >= frames && std::chrono::steady_clock::now() >= deadline) return false;
      frame(16);
      if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool boxShown() const {
    auto layer = app->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertTip>(layer->getChildAt(i)))
        return true;
    return false;
  }
  std::string lastBoxText() const {
    auto layer = app->popupLayer();
    std::string text;
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box =
              std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertTip>(layer->getChildAt(i)))
        text = cc::vyx::velisse::item::AlertTip::textOf(box->data(), "text");
    return text;
  }
  std::vector<nlohmann::json> commands(const std::string& m, int showId = 0) const {
    std::vector<nlohmann::json> found;
    for (const auto& r : server->requests()) {
      const auto& fields = r["fields"];
      bool match = false;
      for (const auto& f : fields)
        if (f[0] == "m" && f[1] == m) match = true;
      if (match && showId) {
        match = false;
        for (const auto& f : fields)
          if (f[0] == "showId" && f[1] == std::to_string(showId)) match = true;
      }
      if (match) found.push_back(r);
    }
    return found;
  }
  // Enters from the start screen as a player does: a plain build's quick enter, a store
  // build's tap anywhere.
  void enter() {
    checkScreen("start screen");
    auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
    ASSERT_TRUE(start);
    ASSERT_TRUE(tap(start->quickEnter() ? platform::DisplayObjectPtr(start->quickEnter())
                                        : platform::DisplayObjectPtr(start)));
  }
  // A guest registered from the start screen, who plays the tutorial, then the main screen
  // zoomed in.
  void registerGuest() {
    enter();
    playTutorial();
    checkScreen("main screen");
  }

  // The tutorial played through (see Tutorial.h); without `settled` it returns in the frame the
  // main screen opens.
  std::vector<std::string> playTutorial(bool settled = true) {
    auto lines = velisse_test::playTutorial(*app, [this] { frame(16); });
    if (settled) settle();
    return lines;
  }

  // The screen as it stands, once at rest, held to legibility and fit.
  void checkScreen(const std::string& label) {
    EXPECT_TRUE(walk.screen(*screen, label, app->popupLayer().get(), [this] { frame(16); }));
  }
  // A tap where the stage's hit test reaches the object.
  ::testing::AssertionResult tap(const platform::DisplayObjectPtr& object) {
    return ScreenWalk::tap(*screen, object);
  }

  ScreenWalk walk;
  vorn::test::Environment env;
  // The build's sales channel at each launch; empty keeps the default.
  std::string channel;
  std::unique_ptr<testsupport::TestServer> server;
  platform::StagePtr screen;
  std::shared_ptr<Velisse> app;
};

inline std::shared_ptr<cc::vyx::velisse::item::TopItem> topBar(
    const platform::DisplayObjectPtr& ui) {
  auto screen = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(ui);
  for (int i = 0; screen && i < screen->numChildren(); ++i)
    if (auto top =
            std::dynamic_pointer_cast<cc::vyx::velisse::item::TopItem>(screen->getChildAt(i)))
      return top;
  return nullptr;
}

}  // namespace velisse_test
