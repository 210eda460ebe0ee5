// Two guests of one local test server, each with a storage folder of its own, run one after the
// other in this process: one opens the friend list, claims a friend box, is refused a second
// claim and adds the other by code; the other then finds the friend and the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "Velisse.h"
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/ScreenWalk.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/Tutorial.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"
#include "vorn/support/Environment.h"

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertFriendAddItem;
using cc::vyx::velisse::item::AlertFriendItem;
using cc::vyx::velisse::item::AlertFriendMsgItem;
using cc::vyx::velisse::item::AlertTip;
using nlohmann::json;
using testsupport::TestServer;

constexpr std::uint32_t GOLD = 0xFFD500;
constexpr std::uint32_t CREAM = 0xFFEBC5;

// A shipped table registered as the loader does.
void shipped(const char* name) {
  std::ifstream in(fs::path(VELISSE_SOURCE_DIR) / "assets/data/zh-CN" /
                   (std::string(name) + ".txs"));
  std::stringstream text;
  text << in.rdbuf();
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text.str(), true);
  vorn::data::DataManager::remove(name);
  vorn::data::DataManager::add(name, config);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class FriendsEndToEnd : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    cleanUp();
    platform::MainLoop::instance().run(1);
    clock.setWall(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count()));
    server = std::make_unique<TestServer>();
    ASSERT_TRUE(server->running());
  }
  void TearDown() override {
    walk.writeSheet();
    Command::dispose();
    app.reset();
    screen.reset();
    platform::Files::setFolder(platform::Files::Folder::Storage, storage_);
    ScreensTest::TearDown();
  }

  // A fresh start of the game on the guest's own storage folder, up to the start screen.
  void launch(const char* guest) {
    Navigator::dispose();
    Command::dispose();
    cleanUp();
    fs::path folder = storage_ / guest;
    fs::create_directories(folder);
    platform::Files::setFolder(platform::Files::Folder::Storage, folder);
    tables();
    for (const char* name : {"error", "ui", "sys_goods"}) shipped(name);
    velisse_test::tutorialTables();
    velisse_test::shippedTable("fun_key");
    env.set(Common::SERVER_SETTING, server->url("/g1/").c_str());
    env.set(Common::KEY_SETTING, TestServer::kSignKey);
    screen = deviceStage(600, 960);
    app = std::make_shared<Velisse>();
    screen->addChild(app);
    registerStartUpStandIns();
    // Each guest is a device of its own, with its own secrets.
    auto& store = stores[guest];
    if (!store) store = std::make_shared<cc::vyx::velisse::data::MemoryCredentialStore>();
    cc::vyx::velisse::data::UserData::setCredentialStore(store);
    platform::Event active(platform::Event::ACTIVATE);
    screen->dispatchEvent(active);
    frame(1000);
    frame(16);
    frame(16);
    ASSERT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  }
  // Logs the guest of the folder in (registering one the first time, who plays the tutorial),
  // then the main screen.
  void enter() {
    Common::load();
    checkScreen("start screen");
    auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
    ASSERT_TRUE(start);
    ASSERT_TRUE(tap(start->quickEnter()));
    ASSERT_TRUE(until([] {
      int at = nav()->current();
      return Common::isLogin && (at == Navigator::GAME || at == Navigator::GAME_TASKING);
    }));
    if (nav()->current() == Navigator::GAME_TASKING)
      velisse_test::playTutorial(*app, [this] { frame(16); });
    settle();
    checkScreen("main screen");
  }
  void checkScreen(const std::string& label) {
    EXPECT_TRUE(walk.screen(*screen, label, app->popupLayer().get(), [this] { frame(16); }));
  }
  ::testing::AssertionResult tap(const platform::DisplayObjectPtr& object) {
    return velisse_test::ScreenWalk::tap(*screen, object);
  }

  static bool until(const std::function<bool()>& done) { return testsupport::runFramesUntil(done); }
  std::string lastBoxText() const {
    auto layer = app->popupLayer();
    std::string text;
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i)))
        text = AlertTip::textOf(box->data(), "text");
    return text;
  }
  std::vector<std::string> sentCodes() const {
    std::vector<std::string> codes;
    for (const auto& r : server->requests())
      for (const auto& f : r["fields"])
        if (f[0] == "code") codes.push_back(f[1]);
    return codes;
  }
  // The friend list (opened here, or by a step back), once its reply has drawn the rows; every
  // list these guests see holds friends.
  // With `fromMenu` the player opens it with the menu's entry, which shows from level 5.
  std::shared_ptr<AlertFriendItem> openList(bool fromMenu = true) {
    if (fromMenu) {
      velisse_test::raiseFeatureLevel(5);
      EXPECT_TRUE(velisse_test::bringMenuEntry(*screen, 8, [this] { frame(16); }));
      EXPECT_TRUE(tap(velisse_test::menuButton(8)));
    }
    std::shared_ptr<AlertFriendItem> list;
    until([&] {
      list = std::dynamic_pointer_cast<AlertFriendItem>(nav()->alert());
      return list && !list->rows().empty();
    });
    if (list) checkScreen("friend list");
    return list;
  }
  static std::int32_t money(std::int32_t type) {
    return role()->bag()->currency()->getCurrency(type)->value();
  }

  velisse_test::ScreenWalk walk;
  vorn::test::Environment env;
  std::map<std::string, std::shared_ptr<cc::vyx::velisse::data::MemoryCredentialStore>> stores;
  std::unique_ptr<TestServer> server;
  platform::StagePtr screen;
  std::shared_ptr<Velisse> app;
};

}  // namespace

TEST_F(FriendsEndToEnd, BoxOnceThenAddByCodeAndTheOtherSeesFriendAndRequest) {
  // The other guest first, for its code.
  launch("other");
  enter();
  const std::string otherCode = role()->code();
  // A player is known to others by the name the tutorial gave.
  const std::string otherName = role()->name();
  ASSERT_FALSE(otherName.empty());
  ASSERT_EQ(otherCode.size(), 6u);

  launch("player");
  enter();
  const std::string playerName = role()->name();
  auto list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows().size(), 2u) << "the server's own two";
  EXPECT_EQ(list->countText()->text(), "2/50");
  EXPECT_TRUE(list->rows()[0]->box()->visible());
  EXPECT_FALSE(list->rows()[1]->box()->visible()) << "claimed before";
  EXPECT_EQ(list->codeText()->text(),
            Common::getConfigValue("ui", "FRIEND_CODE", "value") + role()->code());

  // The box: the bag gains what the server's purse gains.
  const auto fid = list->rows()[0]->friendData()->id();
  const auto cash = money(1), gold = money(2);
  auto pieces = [] {
    int n = 0;
    for (const auto& prop : role()->bag()->list()->list())
      if (prop && prop->type() == 2 && prop->id() == 2001) n += prop->count();
    return n;
  };
  const int piecesBefore = pieces();
  ASSERT_TRUE(tap(list->rows()[0]->box()));
  ASSERT_TRUE(until([&] { return money(1) != cash; }));
  EXPECT_FALSE(list->rows()[0]->box()->visible());
  const auto cashAfter = money(1), goldAfter = money(2);
  EXPECT_GT(cashAfter, cash);
  EXPECT_GT(goldAfter, gold);
  EXPECT_EQ(pieces(), piecesBefore + 1);

  // A second claim sent by hand: the error row, nothing booked.
  Command::send(Command::REWARD_FRIEND_BOX_KEY, {{"fid", platform::Value(fid)}});
  ASSERT_TRUE(until([&] { return !lastBoxText().empty(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "505", "value"));
  for (int i = 0; i < 200; ++i) frame(16);
  EXPECT_EQ(money(1), cashAfter);
  EXPECT_EQ(money(2), goldAfter);
  checkScreen("refused box");
  // The player closes the box, which holds the list's input while it is open.
  auto boxes = velisse_test::popupsOf<AlertTip>(app->popupLayer());
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_TRUE(tap(boxes[0]->closeButton()));
  frame(16);

  // Adding the other by its code typed in lower case: the press on the add button takes the
  // focus from the field, which then shows the code in capitals, and that is what is sent.
  ASSERT_TRUE(tap(list->addButton()));
  auto add = std::dynamic_pointer_cast<AlertFriendAddItem>(nav()->alert());
  ASSERT_NE(add, nullptr);
  checkScreen("add a friend");
  ASSERT_TRUE(tap(add->codeField()));
  screen->injectTextInput(lower(otherCode));
  ASSERT_EQ(screen->focus(), add->codeField());
  ASSERT_TRUE(tap(add->addButton()));
  EXPECT_EQ(add->codeField()->text(), otherCode);
  list = openList(false);
  EXPECT_EQ(sentCodes(), std::vector<std::string>{otherCode});
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows().size(), 3u);
  EXPECT_EQ(list->rows()[2]->nameText()->text(), otherName);

  // The server's purse is the bag at the next login.
  launch("player");
  enter();
  EXPECT_EQ(money(1), cashAfter);
  EXPECT_EQ(money(2), goldAfter);

  // The other's next list: the friend, and a request that is new once.
  launch("other");
  enter();
  list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows().size(), 3u);
  EXPECT_EQ(list->rows()[2]->nameText()->text(), playerName);
  EXPECT_TRUE(platform::Tweener::isTweening(list->marker()));
  ASSERT_TRUE(tap(list->requestsButton()));
  auto requests = std::dynamic_pointer_cast<AlertFriendMsgItem>(nav()->alert());
  ASSERT_NE(requests, nullptr);
  ASSERT_EQ(requests->rows().size(), 2u);
  checkScreen("friend requests");
  EXPECT_NE(requests->rows()[1]->line()->text().find(playerName), std::string::npos);
  EXPECT_EQ(requests->rows()[1]->line()->format().color.value_or(0), GOLD);

  ASSERT_TRUE(tap(requests->closeButton()));
  list = openList(false);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(platform::Tweener::isTweening(list->marker())) << "nothing new any more";
  ASSERT_TRUE(tap(list->requestsButton()));
  requests = std::dynamic_pointer_cast<AlertFriendMsgItem>(nav()->alert());
  ASSERT_NE(requests, nullptr);
  ASSERT_EQ(requests->rows().size(), 2u);
  EXPECT_EQ(requests->rows()[1]->line()->format().color.value_or(0), CREAM);
}
