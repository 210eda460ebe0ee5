// The girl screens against the local test server: star pages and the day's claim, another
// player's girl, the daily list at its stand-in, a job refused by the work rules and the info
// screen from the menu's entry and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "platform/display/MouseEvent.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertOtherGirlInfoUI;
using cc::vyx::velisse::ui::InfoUI;
using cc::vyx::velisse::ui::StarUI;

class GirlScreensEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // A guest on the main screen, the rows these screens read loaded before the login, as the
  // start-up loads them (the server's own are the shipped ones).
  void start() {
    serve();
    launch();
    for (const char* table : {"error", "ui", "sys_equip"}) vorn::data::DataManager::remove(table);
    velisse_test::addTable("error", {"id", "value"},
                           {{"2", "network down"},
                            {"111", "taken today"},
                            {"120", "not on offer"},
                            {"116", "no such player"}});
    velisse_test::addTable("ui", {"id", "value"},
                           {{"TIP", "Tip"},
                            {"DAILY_STAR", "Star of the day: {name}"},
                            {"TOP_STAR", "No. {n}: {name}"}});
    velisse_test::addTable("sys_equip", {"id", "type", "plot", "action"},
                           {{"1001", "1", "q1_1:5000", "c4:1_0"},
                            {"1002", "1", "", "c4:1_0"},
                            {"1003", "1", "", "c4:2_0"},
                            {"1011", "2", "", ""},
                            {"1021", "3", "", ""},
                            {"1031", "4", "", ""}});
    registerGuest();
  }
  // A swipe from right to left across the stage, then the slide's end.
  void swipeLeft() {
    screen->injectMouseDown(500, 500);
    for (int i = 1; i <= 4; ++i) {
      frame(16);
      screen->injectMouseMove(500 - 100 * i, 500);
    }
    screen->injectMouseUp(100, 500);
  }
  std::shared_ptr<cc::vyx::velisse::data::CurrencysData> purse() {
    return role()->bag()->currency();
  }
};

TEST_F(GirlScreensEndToEnd, StarPagesComeWithTheirRepliesAndTheDaysRewardIsTakenOnce) {
  start();
  // The daily star's side button shows from level 7.
  velisse_test::raiseFeatureLevel(7);
  auto left = cc::vyx::velisse::ui::MainUI::ui()->leftColumn();
  ASSERT_EQ(left.size(), 3u);
  checkScreen("main screen at level 7");
  ASSERT_TRUE(tap(left.back()));
  settle();
  auto stars = std::dynamic_pointer_cast<StarUI>(nav()->ui());
  ASSERT_TRUE(stars);
  ASSERT_TRUE(until([&] { return stars->girl() != nullptr; }));
  checkScreen("star screen");
  auto first = commands("show", Command::SHOW_TOP_STAR_KEY);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(stars->pageCount(), 10);
  EXPECT_EQ(stars->dots()->count(), 10);
  // The player's girl first, by the name the tutorial gave her.
  std::string named = role()->girls()->getGirl(1)->name();
  ASSERT_FALSE(named.empty());
  EXPECT_EQ(stars->pageTitle()->text(), "Star of the day: " + named);
  EXPECT_TRUE(stars->claimButton()->visible());
  EXPECT_EQ(stars->columns()->slots()[0]->prop()->id(), 1001);

  // The claim: the bag gains what the server's purse gains.
  int cash = purse()->cash()->value();
  int gold = purse()->gold()->value();
  ASSERT_TRUE(tap(stars->claimButton()));
  ASSERT_TRUE(until([&] { return purse()->cash()->value() != cash; }));
  EXPECT_FALSE(stars->claimButton()->visible());
  int gainedCash = purse()->cash()->value() - cash;
  int gainedGold = purse()->gold()->value() - gold;
  EXPECT_GT(gainedCash, 0);
  // A second claim sent by hand is refused and books nothing.
  Command::send(Command::REWARD_TOP_STAR_KEY);
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "taken today");
  EXPECT_EQ(purse()->cash()->value(), cash + gainedCash);

  // The next page: asked for at the slide's end, shown with its reply.
  auto girl = stars->girl();
  swipeLeft();
  for (int i = 0; i < 60 && stars->page() == 0; ++i) frame(16);
  ASSERT_EQ(stars->page(), 1);
  EXPECT_EQ(stars->girl(), girl) << "the content waits for the reply";
  ASSERT_TRUE(until([&] { return stars->girl() != girl; }));
  auto sent = commands("show", Command::SHOW_TOP_STAR_KEY);
  ASSERT_EQ(sent.size(), 2u);
  bool idTwo = false;
  for (const auto& f : sent[1]["fields"])
    if (f[0] == "id" && f[1] == "2") idTwo = true;
  EXPECT_TRUE(idTwo);
  EXPECT_EQ(stars->pageTitle()->text().rfind("No. 2: ", 0), 0u) << stars->pageTitle()->text();
  EXPECT_FALSE(stars->claimButton()->visible());
  EXPECT_DOUBLE_EQ(stars->view()->x(), 600);
  EXPECT_NE(stars->columns()->slots()[0]->prop()->id(), 1001) << "dressed differently";
  checkScreen("star screen, second page");

  // The server's purse is the client's at the next login.
  launch();
  Common::load();
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(purse()->cash()->value(), cash + gainedCash);
  EXPECT_EQ(purse()->gold()->value(), gold + gainedGold);
}

TEST_F(GirlScreensEndToEnd, AnotherPlayersGirlOpensOnItsReplyAndAnUnknownOneIsRefused) {
  start();
  Command::send(Command::SHOW_GF_INFO_KEY, {{"p_id", platform::Value("999")}});
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "no such player");
  EXPECT_EQ(nav()->current(), Navigator::GAME);

  auto pid = cc::vyx::velisse::data::UserData::getInstance()->pid();
  Command::send(Command::SHOW_GF_INFO_KEY, {{"p_id", platform::Value(pid)}});
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_INFO_OTHER; }));
  auto other = std::dynamic_pointer_cast<AlertOtherGirlInfoUI>(nav()->alert());
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->girl());
  EXPECT_EQ(other->nameText()->text(), role()->girls()->getGirl(1)->name());
  EXPECT_EQ(other->columns()->slots()[0]->prop()->id(), 1001);
  EXPECT_EQ(other->view()->baseLabel(), "c4");
  checkScreen("another player's girl");
  auto before = server->requests().size();
  ASSERT_TRUE(tap(other->titleBar()->closeButton()));
  testsupport::runFramesFor(100);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(server->requests().size(), before) << "the popup sends nothing";
}

TEST_F(GirlScreensEndToEnd, DailyListReachesItsPopupAndWorkFollowsItsRules) {
  start();
  // A new player's one side button.
  ASSERT_TRUE(tap(cc::vyx::velisse::ui::MainUI::ui()->leftColumn().at(0)));
  ASSERT_TRUE(until([] {
    auto awords =
        std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertAwordsItem>(nav()->alert());
    return awords && awords->listReply().is_object();
  }));
  checkScreen("daily rewards");
  auto awords = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertAwordsItem>(nav()->alert());
  auto reply = awords->listReply();
  EXPECT_EQ(reply["list"].size(), 15u);
  EXPECT_EQ(reply["list"][0]["state"], 0);
  EXPECT_EQ(reply["win_count"], 0);
  EXPECT_EQ(reply["cost_gold"], 0);
  EXPECT_EQ(awords->rows().size(), 15u);
  ASSERT_TRUE(tap(awords->closeButton()));
  settle();
  EXPECT_EQ(popupName(), "");

  // Variety shows are on no board: refused by the work rules.
  int gold = purse()->gold()->value();
  Command::send(
      Command::WORK_KEY,
      {{"pos", platform::Value(0)}, {"gfId", platform::Value(1)}, {"jId", platform::Value(401)}});
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), "not on offer");
  EXPECT_EQ(purse()->gold()->value(), gold);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

TEST_F(GirlScreensEndToEnd, InfoScreenFromTheMenusEntryAndBackToANewMainScreen) {
  start();
  auto main = nav()->ui();
  // Draws that miss the clothes' story chance.
  Common::setRandom([] { return 0.9; });
  // A new player's menu shows the entry from level 1.
  velisse_test::raiseFeatureLevel(1);
  checkScreen("main screen at level 1");
  ASSERT_TRUE(tap(velisse_test::menuButton(3)));
  Common::setRandom({});
  EXPECT_EQ(rootName(), "InfoUI");
  auto info = std::dynamic_pointer_cast<InfoUI>(nav()->ui());
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->busy());
  for (int i = 0; i < 200 && info->busy(); ++i) frame(20);
  EXPECT_FALSE(info->busy());
  EXPECT_TRUE(info->titleBar()->visible());
  EXPECT_EQ(info->columns()->slots()[0]->prop(), role()->bag()->getPropIndex("1", 1));
  checkScreen("girl info");
  ASSERT_TRUE(tap(info->titleBar()->closeButton()));
  settle();
  checkScreen("main screen after the girl info");
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_NE(nav()->ui(), main);
  EXPECT_EQ(nav()->history(), std::vector<int>{Navigator::GAME});
}

}  // namespace
