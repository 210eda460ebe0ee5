// The start-up as the executable runs it, on the shipped content, against the local test server:
// update, loading and the start screen, with the servers the served configuration names.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Velisse.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/Contrast.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "cc/vyx/velisse/ui/LogoUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/UpdateUI.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "support/Legibility.h"
#include "support/ScreenCheck.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/ClassRegistry.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;

// Runs a real Velisse app on a stage of its own. A test sets its env values, calls start(), then
// lets runUntil() drive the frames until the screen it wants is current. Taps and contrast checks
// go to `screen`, because that is the stage the app was added to.
class StartUpChainTest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    cleanUp();
    platform::MainLoop::instance().run(1);
  }
  // Runs after a failed ASSERT too, so the fixture's hold on the app and its stage ends before the
  // base class tears down.
  void TearDown() override {
    app.reset();
    screen.reset();
    ScreensTest::TearDown();
  }
  // Env values are set before this call, so the app finds them whenever it reads them. Tests that
  // measure contrast pass true to get the Software backend; the others run with None. A second
  // call in one test replaces both the stage and the app.
  void start(bool drawing = false) {
    screen = deviceStage(600, 960,
                         drawing ? platform::StageOptions::Backend::Software
                                 : platform::StageOptions::Backend::None);
    app = std::make_shared<Velisse>();
    screen->addChild(app);
  }
  // Frames of 16 ms on the injected clock, in real time too, until the condition holds; the
  // root screens seen on the way, in order.
  bool runUntil(const std::function<bool()>& done, int maxRealMs = 20000) {
    // The limit counts real time, so a condition that never holds ends in false however far the
    // injected clock has moved. The condition is asked before the limit, so one that already holds
    // runs no frame.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame(16);
      std::string name = rootName();
      // A screen that stays for many frames is entered once, and frames without a root are
      // skipped. Names are taken after each frame, so a root that came and went within one frame
      // would not be listed.
      if (!name.empty() && (seen.empty() || seen.back() != name)) seen.push_back(name);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Table names come from the resource list itself, so a table added there is checked without
  // touching the tests. A path such as "data/{lang}abc.txs" becomes "abc": folder, language mark
  // and extension are cut in turn. An unreadable list gives no names.
  static std::vector<std::string> shippedTables() {
    std::vector<std::string> names;
    auto bytes =
        platform::Files::read(platform::Files::Folder::Application, "assets/data/init.xml");
    if (!bytes) return names;
    auto doc = platform::Xml::parse(std::string(bytes->begin(), bytes->end()));
    for (auto res : platform::Xml::children(doc->child("Resource"), "res")) {
      std::string path = platform::Xml::attribute(res, "path");
      auto slash = path.rfind('/');
      std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
      // Six is the length of "{lang}".
      if (file.starts_with("{lang}")) file = file.substr(6);
      names.push_back(file.substr(0, file.rfind('.')));
    }
    return names;
  }

  vorn::test::Environment env;
  platform::StagePtr screen;
  std::shared_ptr<Velisse> app;
  std::vector<std::string> seen;
};

}  // namespace

TEST_F(StartUpChainTest, ReachesTheStartScreenWithEveryTableAndTheServedServersRanked) {
  testsupport::TestServer::Options o;
  // The servers are sent in the order 1, 2, 3, 4 and expected below as 2, 4, 1, 3, so the check
  // cannot pass on the order of arrival. The entry marked true stays in the list.
  o.servers = "1,一区,0,false,4;2,二区,5,false,1;3,三区,0,false,-1;4,隐区,0,true,0";
  testsupport::TestServer server(o);
  ASSERT_TRUE(server.running());
  env.set(Common::UPDATE_SETTING, server.url("/").c_str());
  env.set(Common::LOAD_LIST_SETTING, server.url("/load_info.txt").c_str());
  env.set(Common::KEY_SETTING, testsupport::TestServer::kSignKey);
  start();
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::LOGIN_QUICK; }));
  // The whole path is compared, so an extra screen on the way, such as the logo, fails the test as
  // surely as a missing one.
  EXPECT_EQ(seen, (std::vector<std::string>{"UpdateUI", "LoadUI", "QuickLoginUI"}));

  for (const auto& name : shippedTables())
    EXPECT_TRUE(vorn::data::DataManager::contains(name)) << name;
  // The shipped configuration names no server: these came with the update.
  std::vector<std::string> names;
  for (const auto& s : Common::servers) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"二区", "隐区", "一区", "三区"}));
  // The current server is the one that leads the ranked list, number 2.
  EXPECT_EQ(Common::server, server.url("/s2/"));
  EXPECT_TRUE(std::filesystem::exists(storage_ / "assets/config.xml"));
  // Nothing was sent to a game server before the player acts.
  for (const auto& r : server.requests())
    EXPECT_EQ(r.value("path", "").find(".action"), std::string::npos) << r.dump();
}

// Sets none of the addresses the first test sets, so the tables have to come from the shipped
// files and the server list stays empty.
TEST_F(StartUpChainTest, WithoutAnUpdateServerTheShippedContentStillLoads) {
  start();
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::LOGIN_QUICK; }));
  for (const auto& name : shippedTables())
    EXPECT_TRUE(vorn::data::DataManager::contains(name)) << name;
  EXPECT_TRUE(Common::servers.empty());
}

TEST_F(StartUpChainTest, TheUpdateScreenShowsItsBarAndTheFirstReport) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  // A manifest that never comes keeps the update checking.
  env.set(Common::UPDATE_SETTING, server.url("/_/hang/").c_str());
  start();
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::UPDATE; }));
  auto update = std::dynamic_pointer_cast<cc::vyx::velisse::ui::UpdateUI>(nav()->ui());
  ASSERT_TRUE(update);
  ASSERT_TRUE(update->bar());
  // The bar already stands full while the check is still waiting for its answer.
  EXPECT_EQ(update->bar()->percent(), 100);
  EXPECT_EQ(update->bar()->y(), 960 - 18);
  EXPECT_EQ(update->tip()->text(), "检测更新...");
  EXPECT_EQ(update->tip()->y(), 960 - 20);
  // The tip starts at 940, so it may be at most 20 high.
  EXPECT_LE(update->tip()->y() + update->tip()->height(), 960) << "the tip ends above the edge";
}

// The start screen's last line and, with the game server closed, the box quick enter brings up
// (the shipped "网络连接失败" line), as a player sees them on the drawn stage.
TEST_F(StartUpChainTest, TheVersionLineFitsAndTheClosedServerBoxReads) {
  // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
  // instead of being left to time out.
  env.set(Common::SERVER_SETTING, "http://127.0.0.1:1/");
  start(true);
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::LOGIN_QUICK; }));
  auto quick = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
  ASSERT_TRUE(quick);
  const auto& version = quick->versionText();
  EXPECT_LE(version->y() + version->height(), 960) << "the version line ends above the edge";

  velisse_test::tapMiddle(*screen, *quick->quickEnter());
  std::shared_ptr<cc::vyx::velisse::item::AlertTip> box;
  // Keeps the first box found and goes on until its frame and close button have their sizes.
  // Contrast measured earlier would be taken against whatever lies behind the unfinished box.
  ASSERT_TRUE(runUntil([&] {
    for (int i = 0; !box && i < app->popupLayer()->numChildren(); ++i)
      box = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertTip>(
          app->popupLayer()->getChildAt(i));
    return box && box->frame() && box->frame()->width() >= 500 && box->closeButton() &&
           box->closeButton()->width() > 0;
  }));
  EXPECT_EQ(box->bodyText()->text(), Common::getConfigValue("error", "2", "value"));
  EXPECT_GE(velisse_test::contrastOnStage(*screen, *box->bodyText()), 4.5);
  EXPECT_GE(velisse_test::contrastOnStage(*screen, *box->titleText()), 4.5);
}

TEST_F(StartUpChainTest, TheLogoGoesOnAfterItsPictureOrWithoutIt) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  // The update screen then waits, so the step after the logo can be seen.
  env.set(Common::UPDATE_SETTING, server.url("/_/hang/").c_str());
  start();
  // Set after start() but before the first frame is run. The first test leaves the name alone, and
  // there the first screen seen is the update screen.
  Common::platformName = "Nduo";
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::LOGO; }));
  auto logo = std::dynamic_pointer_cast<cc::vyx::velisse::ui::LogoUI>(nav()->ui());
  ASSERT_TRUE(logo);
  // The picture's width is 0 until it has loaded, and the centring below is worked out from its
  // size.
  ASSERT_TRUE(runUntil([&] { return logo->logo()->width() > 0; }));
  // Positions are cut to whole pixels: a picture 301 wide would stand at 149, not 149.5.
  EXPECT_EQ(logo->logo()->x(), std::trunc((600 - logo->logo()->width()) / 2));
  EXPECT_EQ(logo->logo()->y(), std::trunc((960 - logo->logo()->height()) / 2));
  // The two steps bracket the logo's stay: still there after 2900 ms, gone by 3100 ms. This is
  // injected time, so the speed of the machine does not matter.
  frame(2900);
  EXPECT_EQ(nav()->current(), Navigator::LOGO);
  frame(200);
  EXPECT_EQ(nav()->current(), Navigator::UPDATE);

  // A logo that cannot be read holds nothing up.
  cleanUp();
  // The application folder now points at the test's storage before the app starts, so the logo is
  // looked for where the shipped pictures are not.
  platform::Files::setFolder(platform::Files::Folder::Application, storage_);
  start();
  Common::platformName = "Nduo";
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::UPDATE; }));
  platform::Files::setFolder(platform::Files::Folder::Application, {});
}

// The tip line lies over the bar's dark orange as the update screen places them; it reads there.
TEST_F(StartUpChainTest, TheUpdateTipReadsOverTheBar) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  env.set(Common::UPDATE_SETTING, server.url("/_/hang/").c_str());
  start(true);
  ASSERT_TRUE(runUntil([] { return nav()->current() == Navigator::UPDATE; }));
  auto update = std::dynamic_pointer_cast<cc::vyx::velisse::ui::UpdateUI>(nav()->ui());
  ASSERT_TRUE(update);
  ASSERT_FALSE(update->tip()->text().empty());
  // From here on `frame` is the rendered picture and hides the fixture's frame() method, so the
  // stage stays as it was drawn.
  auto frame = testsupport::ScreenCheck::render(*screen);
  // Takes the full picture along with a way to render any part of the same stage again when the
  // measuring asks for it.
  auto measures = testsupport::Legibility::measure(
      *screen, {update->tip()}, *frame, [this](const platform::Rectangle& part) {
        return testsupport::ScreenCheck::render(*screen, part);
      });
  // A contrast counts only if the text could be judged. at() throws on an empty result, which also
  // covers the plain index below.
  ASSERT_TRUE(measures.at(0).judged);
  // The bound comes from the measurement itself, not from a fixed 4.5 as in the message box test.
  EXPECT_GE(measures[0].contrast, measures[0].needed);
}
