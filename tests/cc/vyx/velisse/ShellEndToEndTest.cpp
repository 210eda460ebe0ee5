// The application against the local test server on loopback: the start walk, a guest's first
// and second start, scripted replies, failures and focus changes, on an injected clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Velisse.h"
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/ApAction.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/item/main/AlertApTip.h"
#include "cc/vyx/velisse/item/main/TopItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/support/Environment.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertTip;
using nlohmann::json;
using testsupport::TestServer;
using velisse_test::popupsOf;
using velisse_test::shippedTable;
using velisse_test::topBar;

class ShellEndToEndTest : public velisse_test::EndToEndTest {};

TEST_F(ShellEndToEndTest, GuestRegistersThenLogsInAtTheNextStart) {
  serve();
  launch();
  EXPECT_EQ(rootName(), "QuickLoginUI");
  EXPECT_TRUE(server->requests().empty()) << "nothing is sent before the player acts";
  enter();
  EXPECT_NE(nav()->proBar(), nullptr);
  auto start = nav()->ui();
  // A new player's tutorial opens over the start screen; its claim steps back to the main screen.
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_TASKING; }));
  EXPECT_EQ(nav()->ui(), start);
  playTutorial(false);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->proBar(), nullptr);
  // The model is filled and the account saved with its own secret.
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  std::string acct = user->acct();
  EXPECT_FALSE(user->pid().empty());
  EXPECT_EQ(user->pass().size(), 32u);
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 50);
  EXPECT_TRUE(Common::isLogin);
  EXPECT_EQ(store_->get(user->credentialName()), user->pass());
  // The main screen zooms in over the start screen, which then goes.
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_GT(nav()->ui()->scaleX(), 1);
  settle();
  checkScreen("main screen");
  EXPECT_DOUBLE_EQ(nav()->ui()->scaleX(), 1);
  EXPECT_EQ(start->parent(), nullptr);
  EXPECT_EQ(nav()->history(), std::vector<int>{Navigator::GAME});
  std::string secret = user->pass();

  // The next start reads the saved account and logs in with it.
  launch();
  Common::load();
  EXPECT_EQ(cc::vyx::velisse::data::UserData::getInstance()->acct(), acct);
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  auto logins = commands("login");
  ASSERT_EQ(logins.size(), 1u);
  bool sentOwnSecret = false;
  for (const auto& f : logins[0]["fields"])
    if (f[0] == "pwd" && f[1] == secret) sentOwnSecret = true;
  EXPECT_TRUE(sentOwnSecret);
  EXPECT_EQ(commands("autoReg").size(), 1u) << "only the first start registered";
}

TEST_F(ShellEndToEndTest, ScriptedRepliesTakeTheCentralRoad) {
  serve({{"commands",
          {{"show/10020", {{"error_code", 12}, {"finished_task", {{"task_id", 7}}}}},
           {"show/10021", {{"alert_code", 40}, {"ap", {{{"type", 1}, {"value", 9}}}}}},
           {"show/10023", {{"sid", 10027}, {"list", {{{"id", 1}, {"state", 2}}}}}},
           {"show/10024", {{"finished_task", {{"task_id", 7}}}, {"wish", 1}}}}}});
  launch();
  // Replies that reach the root are written down by a stand-in of the main screen.
  velisse_test::StandIns::registerRoot("MainUI");
  registerGuest();
  Command::send(Command::FRIEND_LIST_KEY);
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "bad thing");
  checkScreen("error box");
  EXPECT_EQ(nav()->band(), nullptr);
  Command::send(Command::JOB_RANK_KEY);
  ASSERT_TRUE(until([this] { return lastBoxText() == "soft no"; }));
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 9);
  Command::send(Command::RANK_KEY);
  ASSERT_TRUE(until([] { return !cc::vyx::velisse::action::HonorAction::received().empty(); }));
  auto main = rootStandIn();
  auto before = main->replies().size();
  Command::send(Command::WISH_KEY);
  // The granted achievement's band came first; the task's replaces it.
  auto taskBand = "done \"" + Common::getConfigValue("sys_task", "7", "name") + "\" and {name}";
  ASSERT_TRUE(until([&] {
    return nav()->band() &&
           cc::vyx::velisse::item::AlertTip::textOf(nav()->band()->data(), "text") == taskBand;
  }));
  checkScreen("task band");
  EXPECT_EQ(main->replies().size(), before + 1) << "the reply reached the main screen";
}

TEST_F(ShellEndToEndTest, ClosedPortShowsTheTransportRowAndChangesNothingElse) {
  launch("http://127.0.0.1:" + std::to_string(TestServer::closedPort()) + "/g1/");
  enter();
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "network down");
  checkScreen("closed-server box");
  EXPECT_EQ(nav()->proBar(), nullptr);
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  EXPECT_TRUE(cc::vyx::velisse::data::UserData::getInstance()->pid().empty());
}

TEST_F(ShellEndToEndTest, HungRequestTimesOutWithItsRow) {
  serve({{"routes", {{{"path", "/hung/gf.action"}, {"hang", true}}}}});
  launch(server->url("/hung/"));
  enter();
  ASSERT_TRUE(until([this] { return !server->requests().empty(); }));
  frame(29000);
  EXPECT_FALSE(boxShown());
  EXPECT_NE(nav()->proBar(), nullptr);
  frame(1001);
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "timed out");
  EXPECT_EQ(nav()->proBar(), nullptr);
  checkScreen("timed-out box");
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
}

TEST_F(ShellEndToEndTest, FocusRegainedAsksForActionPointsOnlyInTheGame) {
  serve();
  launch();
  focus(platform::Event::DEACTIVATE);
  focus(platform::Event::ACTIVATE);
  testsupport::runFramesFor(100);
  EXPECT_TRUE(commands("show", Command::ACTIVATE_KEY).empty()) << "not on the start screen";
  registerGuest();
  Navigator::flow(Navigator::GAME_SHOP);
  focus(platform::Event::DEACTIVATE);
  focus(platform::Event::ACTIVATE);
  ASSERT_TRUE(until([this] { return !commands("show", Command::ACTIVATE_KEY).empty(); }));
  ASSERT_TRUE(until([] { return nav()->proBar() == nullptr; }));
  EXPECT_EQ(popupName(), "AlertShopItem") << "the activation reply changes no screen";
  checkScreen("shop stand-in");
}

}  // namespace

TEST_F(ShellEndToEndTest, GoldBuysCashAndShortGoldBuysNoEnergy) {
  serve();
  launch();
  registerGuest();
  auto top = topBar(nav()->ui());
  ASSERT_TRUE(top);
  auto bag = role()->bag()->currency();
  EXPECT_EQ(top->gold()->value(), bag->gold()->value());

  // The energy offer costs more gold than a new player has: the error row, nothing booked.
  int gold = bag->gold()->value();
  ASSERT_TRUE(tap(top->apArea()));
  frame(16);
  std::shared_ptr<cc::vyx::velisse::item::AlertApTip> tip;
  auto layer = app->popupLayer();
  for (int i = 0; i < layer->numChildren(); ++i)
    if (auto t =
            std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertApTip>(layer->getChildAt(i)))
      tip = t;
  ASSERT_TRUE(tip);
  ASSERT_TRUE(tip->okButton());
  checkScreen("energy offer");
  ASSERT_TRUE(tap(tip->okButton()));
  ASSERT_TRUE(until([this] { return commands("show", Command::BUY_AP_KEY).size() == 1; }));
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(bag->gold()->value(), gold);
  checkScreen("short of gold box");

  // Cash pack 1 costs 10 gold: booked on both sides, the counters end on the bag.
  int cash = bag->cash()->value();
  Command::send(Command::BUY_CASH_KEY, {{"id", platform::Value("1")}});
  ASSERT_TRUE(until([&] { return bag->cash()->value() != cash; }));
  EXPECT_EQ(bag->gold()->value(), gold - 10);
  EXPECT_EQ(bag->cash()->value(), cash + 1000);
  for (int i = 0; i < 200; ++i) frame(16);
  EXPECT_EQ(top->gold()->value(), bag->gold()->value());
  EXPECT_EQ(top->cash()->value(), bag->cash()->value());

  // The server's purse is the client's at the next login.
  launch();
  Common::load();
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  auto again = role()->bag()->currency();
  EXPECT_EQ(again->gold()->value(), gold - 10);
  EXPECT_EQ(again->cash()->value(), cash + 1000);
}

TEST_F(ShellEndToEndTest, GoldBuysEnergyPastItsMaximum) {
  // The offer costs 100 gold, which a new player has not: this server starts players richer.
  serve(nullptr, 500);
  launch();
  shippedTable("sys_role");
  registerGuest();
  auto offer = cc::vyx::velisse::action::ApAction::currentOffer();
  ASSERT_GT(offer.gold, 0);
  ASSERT_LE(offer.gold, 500);
  auto top = topBar(nav()->ui());
  ASSERT_TRUE(top);
  auto bag = role()->bag()->currency();
  auto pool = role()->ap()->getAp(1);
  // The tutorial's claim adds to what the server started the player with.
  int start = bag->gold()->value();
  ASSERT_GE(start, 500);
  int energy = pool->value();
  ASSERT_EQ(energy, pool->max()) << "a new player starts full";

  ASSERT_TRUE(tap(top->apArea()));
  frame(16);
  auto tips = popupsOf<cc::vyx::velisse::item::AlertApTip>(app->popupLayer());
  ASSERT_EQ(tips.size(), 1u);
  ASSERT_TRUE(tips[0]->okButton());
  ASSERT_TRUE(tap(tips[0]->okButton()));
  ASSERT_TRUE(until([&] { return bag->gold()->value() != start; }));
  EXPECT_EQ(commands("show", Command::BUY_AP_KEY).size(), 1u);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(bag->gold()->value(), start - offer.gold);
  EXPECT_EQ(pool->value(), energy + offer.ap) << "bought energy goes past the maximum";
  // The gold chip rises, then the energy chip flies; the counters follow the keys.
  auto chips = popupsOf<cc::vyx::velisse::item::IconItem>(app->popupLayer());
  EXPECT_EQ(chips.size(), 2u);
  for (int i = 0; i < 200; ++i) frame(16);
  EXPECT_TRUE(popupsOf<cc::vyx::velisse::item::IconItem>(app->popupLayer()).empty());
  EXPECT_EQ(top->gold()->value(), bag->gold()->value());
  EXPECT_EQ(top->ap()->value(), pool->value());
  EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 0u);

  // The server's purse and pool are the client's at the next login.
  launch();
  Common::load();
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), start - offer.gold);
  EXPECT_EQ(role()->ap()->getAp(1)->value(), energy + offer.ap);
}
