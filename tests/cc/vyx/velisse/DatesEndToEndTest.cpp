// Dates against the local test server, with dates of 1.5 s: the menu's date entry, the place
// list, a date started, counted down and finished, its reward rows at the rate paid, the ability
// row, an event's story and news, and a new chooser showing the event; the boost bought with
// gold on both sides and the next reward paid at its rate; and the server's refusals, each
// changing nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "platform/display/ColorMatrixFilter.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertDateingItem;
using cc::vyx::velisse::item::AlertDateItem;
using cc::vyx::velisse::item::AlertTip;
using velisse_test::popupsOf;
using Clock = std::chrono::steady_clock;

constexpr int kDateMs = 1500;
constexpr int kDateMenuEntry = 5;

class DatesEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // A guest who can date, on the main screen. With seed 2 the first player's first draw of a
  // date's event fires it.
  void start(int startGold = -1, int dateMs = kDateMs) {
    testsupport::TestServer::Options options;
    options.startFunKey = 99;
    options.startGold = startGold;
    options.dateMs = dateMs;
    options.seed = 2;
    serve(options);
    launch();
    registerGuest();
    for (const char* table :
         {"error", "ui", "sys_date", "sys_event", "sys_news", "sys_story", "sys_npc"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  // The menu's date entry tapped where it shows; the chooser once the places came.
  std::shared_ptr<AlertDateItem> openChooser() {
    if (!velisse_test::bringMenuEntry(*screen, kDateMenuEntry, [this] { frame(16); })) return {};
    if (!tap(velisse_test::menuButton(kDateMenuEntry))) return {};
    std::shared_ptr<AlertDateItem> chooser;
    until([&] {
      chooser = std::dynamic_pointer_cast<AlertDateItem>(nav()->alert());
      return chooser && !chooser->cards().empty() && idle();
    });
    settle();
    return chooser;
  }
  // A date at the chosen place, from its Date button to the reward's reply; the time the date
  // began is waited out on the server's clock too.
  std::shared_ptr<AlertDateingItem> dateAndFinish(const std::shared_ptr<AlertDateItem>& chooser) {
    if (!tap(chooser->dateButton())) return {};
    std::shared_ptr<AlertDateingItem> dating;
    if (!until([&] {
          dating = std::dynamic_pointer_cast<AlertDateingItem>(nav()->alert());
          return dating != nullptr;
        }))
      return {};
    auto began = Clock::now();
    EXPECT_TRUE(dating->countdown()->visible());
    EXPECT_FALSE(dating->finishButton()->visible());
    checkScreen("date in progress");
    // The countdown runs on the game's clock, the server's deadline on the wall clock.
    played([&] {
      return dating->finishButton()->visible() &&
             Clock::now() - began > std::chrono::milliseconds(kDateMs + 300);
    });
    EXPECT_FALSE(dating->countdown()->visible());
    checkScreen("date over");
    if (!tap(dating->finishButton())) return {};
    until([&] { return role()->date()->id() == 0 && idle(); });
    return dating;
  }
  // The presentation played to its end, each story line tapped on and each news closed.
  bool present(const std::shared_ptr<AlertDateingItem>& dating, bool* sawStory, bool* sawNews) {
    for (int i = 0; i < 3000 && dating->presenting(); ++i) {
      auto stories = popupsOf<cc::vyx::velisse::item::AlertStoryItem>(app->popupLayer());
      auto news = popupsOf<cc::vyx::velisse::item::AlertNewsItem>(app->popupLayer());
      if (!stories.empty()) {
        *sawStory = true;
        const auto& box = stories.back()->dialogs();
        if (box && box->mouseEnabled()) velisse_test::tapMiddle(*screen, *box);
      } else if (!news.empty()) {
        *sawNews = true;
        if (news.back()->clickArmed()) velisse_test::tapStage(*screen, 10, 10);
      }
      frame(16);
    }
    return !dating->presenting();
  }
  // Frames of 16 ms on the game's clock, with real time passing, until the condition holds or
  // 20 s have passed.
  bool played(const std::function<bool()>& done) {
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < deadline) {
      frame(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool idle() { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  int purse(int type) const { return role()->bag()->currency()->getCurrency(type)->value(); }
  static std::string valueOf(const cc::vyx::velisse::item::IconRowItem& chip) {
    return chip.number() && chip.number()->value() ? *chip.number()->value() : "";
  }
  // The purse the server keeps, read from a new login.
  std::vector<int> serverPurse() {
    Common::login();
    until([] { return idle(); });
    return {purse(1), purse(2)};
  }
  void closeBoxes() {
    for (const auto& box : popupsOf<AlertTip>(app->popupLayer())) box->remove();
    settle();
  }
};

TEST_F(DatesEndToEnd, ADateFromTheMenuToItsRewardItsEventAndANewChooser) {
  start();
  auto chooser = openChooser();
  ASSERT_TRUE(chooser);
  checkScreen("date chooser");
  const auto& cards = chooser->cards();
  ASSERT_GE(cards.size(), 2u);
  EXPECT_EQ(chooser->selected(), cards[0]);
  // A new girl meets no needs: the second place is closed, its picture grey.
  ASSERT_TRUE(cards[1]->picture());
  ASSERT_EQ(cards[1]->picture()->filters().size(), 1u);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<platform::ColorMatrixFilter>(cards[1]->picture()->filters()[0]));
  ASSERT_TRUE(tap(cards[1]));
  EXPECT_FALSE(chooser->dateButton()->visible()) << "no date at a closed place";
  ASSERT_TRUE(tap(cards[0]));
  EXPECT_TRUE(chooser->dateButton()->visible());
  EXPECT_EQ(chooser->line2()->text(), "当前约会收益：100%");

  int cash = purse(1);
  int reward = std::stoi(Common::getConfigValue("sys_date", "1", "reward_cash"));
  auto dating = dateAndFinish(chooser);
  ASSERT_TRUE(dating);
  EXPECT_EQ(purse(1), cash + reward) << "booked with the reply";
  ASSERT_FALSE(dating->currencyRows().empty());
  EXPECT_EQ(valueOf(*dating->currencyRows()[0].chip), std::to_string(reward) + " x100%");
  EXPECT_TRUE(dating->abilityChip()) << "the girl's closeness grows";
  bool story = false, news = false;
  ASSERT_TRUE(present(dating, &story, &news));
  EXPECT_TRUE(story);
  EXPECT_TRUE(news);
  // The last news closes at the next tap.
  velisse_test::tapStage(*screen, 10, 10);
  settle();
  EXPECT_TRUE(popupsOf<cc::vyx::velisse::item::AlertNewsItem>(app->popupLayer()).empty());
  EXPECT_EQ(purse(1), cash + reward + 50) << "the event's own reward";
  checkScreen("date reward");

  ASSERT_TRUE(tap(dating->closeButton()));
  std::shared_ptr<AlertDateItem> again;
  ASSERT_TRUE(until([&] {
    again = std::dynamic_pointer_cast<AlertDateItem>(nav()->alert());
    return again && !again->cards().empty() && idle();
  }));
  settle();
  ASSERT_FALSE(again->eventSlots().empty());
  EXPECT_EQ(again->eventSlots()[0].text->text(), "1.事件!");
  checkScreen("date chooser after a date");
  EXPECT_EQ(serverPurse()[0], purse(1));
}

TEST_F(DatesEndToEnd, TheBoostCostsGoldOnBothSidesAndTheNextRewardPaysItsRate) {
  start(1000);
  auto chooser = openChooser();
  ASSERT_TRUE(chooser);
  int gold = purse(2);
  ASSERT_TRUE(tap(chooser->boostButton()));
  settle();
  auto offers = popupsOf<cc::vyx::velisse::item::AlertVipTip>(app->popupLayer());
  ASSERT_EQ(offers.size(), 1u);
  checkScreen("date boost offer");
  ASSERT_TRUE(tap(offers[0]->okButton()));
  ASSERT_TRUE(until([&] { return idle() && AlertDateItem::boosted(); }));
  settle();
  EXPECT_EQ(purse(2), gold - 300);
  // One open place of 500 hundredths: a bonus of 5.
  EXPECT_EQ(chooser->line2()->text(), "当前约会收益：605%");
  EXPECT_FALSE(chooser->boostButton()->visible());
  checkScreen("date boost bought");
  closeBoxes();

  int reward = std::stoi(Common::getConfigValue("sys_date", "1", "reward_cash")) * 605 / 100;
  int cash = purse(1);
  auto dating = dateAndFinish(chooser);
  ASSERT_TRUE(dating);
  ASSERT_FALSE(dating->currencyRows().empty());
  EXPECT_EQ(valueOf(*dating->currencyRows()[0].chip), std::to_string(reward / 6) + " x605%");
  EXPECT_GE(purse(1), cash + reward);
  EXPECT_EQ(serverPurse()[1], gold - 300) << "the server took the same";
}

TEST_F(DatesEndToEnd, RefusalsShowTheirRowAndChangeNothing) {
  // Dates long enough to ask for the reward early.
  start(-1, 60000);
  auto chooser = openChooser();
  ASSERT_TRUE(chooser);
  // The boost short of gold: the new player's 20.
  int gold = purse(2);
  ASSERT_TRUE(tap(chooser->boostButton()));
  settle();
  auto offers = popupsOf<cc::vyx::velisse::item::AlertVipTip>(app->popupLayer());
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_TRUE(tap(offers[0]->okButton()));
  ASSERT_TRUE(until([&] { return idle() && boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "103", "value"));
  EXPECT_EQ(purse(2), gold);
  EXPECT_FALSE(AlertDateItem::boosted());
  checkScreen("date boost refused");
  closeBoxes();

  // A reward asked for before any date, then a date under way: a second date and an early
  // reward.
  struct Case {
    int cmd;
    Command::Fields fields;
    const char* code;
  };
  Command::send(Command::REWARD_DATE_KEY);
  ASSERT_TRUE(until([&] { return idle() && boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "704", "value"));
  closeBoxes();
  ASSERT_TRUE(tap(chooser->dateButton()));
  ASSERT_TRUE(until([&] { return popupName() == "AlertDateingItem" && idle(); }));
  auto dating = std::dynamic_pointer_cast<AlertDateingItem>(nav()->alert());
  for (const auto& c :
       {Case{Command::DATE_KEY, {{"dId", 1}}, "701"}, Case{Command::REWARD_DATE_KEY, {}, "703"}}) {
    int cash = purse(1);
    Command::send(c.cmd, c.fields);
    ASSERT_TRUE(until([&] { return idle() && boxShown(); }));
    EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", c.code, "value"));
    EXPECT_EQ(role()->date()->id(), 1);
    EXPECT_EQ(purse(1), cash);
    EXPECT_EQ(nav()->alert(), dating);
    closeBoxes();
  }
}

}  // namespace
