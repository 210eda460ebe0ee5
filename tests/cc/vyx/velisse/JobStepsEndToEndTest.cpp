// A job worked step by step against the local test server, from a card on the board: its start
// story, the steps, the paid retry and its refusals, a resume after a new login and the contest
// taking the place of a running job. The server's outcomes follow a script, so every step is
// known; what the client books is held to what the server keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertWorkedTip;
using cc::vyx::velisse::item::AlertWorkingItem;
using cc::vyx::velisse::item::AlertWorkItem;
using cc::vyx::velisse::item::AlertWorkTip;
using cc::vyx::velisse::item::WorkItemPtr;
using nlohmann::json;

class JobStepsEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // `abilities`: the guest's girl starts trained enough for the contest's job.
  void start(const std::string& script, int contestDelayMs = -1, int startGold = -1,
             bool abilities = false) {
    testsupport::TestServer::Options options;
    if (abilities) {
      options.startFixture = (storage_ / "start.json").string();
      std::ofstream(options.startFixture)
          << R"({"abilities":{"1":{"1":5,"2":5,"3":5,"4":5,"5":5}}})";
    }
    options.startFunKey = 1;
    options.startGold = startGold;
    options.seed = 5;
    options.jobScript = script;
    options.contestDelayMs = contestDelayMs;
    serve(options);
    launch();
    shippedTables();
    registerGuest();
  }
  static void shippedTables() {
    for (const char* table : {"error", "ui", "sys_job", "sys_job_up", "sys_role", "sys_contest",
                              "sys_npc", "sys_story"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  // A new start of the game: the same guest logs in again and what the server kept comes back.
  void relogin() {
    launch();
    shippedTables();
    Common::load();
    enter();
    ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
    settle();
  }
  bool idle() const { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  std::size_t sentCount(int cmd) const { return commands("show", cmd).size(); }
  template <class Tip>
  std::shared_ptr<Tip> tip() const {
    auto found = velisse_test::popupsOf<Tip>(app->popupLayer());
    return found.empty() ? nullptr : found.back();
  }
  std::shared_ptr<cc::vyx::velisse::item::AlertWorkStoryItem> story() const {
    return tip<cc::vyx::velisse::item::AlertWorkStoryItem>();
  }
  // Taps the story shown through to its end, line by line, through the stage.
  void tapStoryThrough() {
    for (int i = 0; i < 40; ++i) {
      auto shown = story();
      if (!shown || shown->finished()) return;
      if (auto box = shown->dialogs()) tap(box);
      frame(16);
    }
  }
  std::shared_ptr<AlertWorkingItem> working() const {
    return std::dynamic_pointer_cast<AlertWorkingItem>(nav()->alert());
  }
  // The step shown played to its end (stories tapped through); the popup between steps.
  std::shared_ptr<AlertWorkingItem> stepPlayed() {
    EXPECT_TRUE(played([&] {
      tapStoryThrough();
      auto popup = working();
      // A start story's presentation hands the reply on only once the story has gone.
      return idle() && !story() && cc::vyx::velisse::action::Action::runningCount() == 0 && popup &&
             !popup->presenting();
    }));
    return working();
  }
  // A part-time job of the board that a new girl can do (101 or 102: at least one is offered),
  // taken through its card and its confirmation; its id, 0 for none.
  int takeCard() {
    openWork();
    auto board = std::dynamic_pointer_cast<AlertWorkItem>(nav()->alert());
    if (!board) return 0;
    WorkItemPtr card;
    for (const auto& c : board->cards())
      if (!card && (c->id() == 101 || c->id() == 102)) card = c;
    if (!card) return 0;
    if (!tap(card)) return 0;
    settle();
    auto confirm = tip<AlertWorkedTip>();
    if (!confirm) return 0;
    checkScreen("job confirmation");
    if (!tap(confirm->okButton())) return 0;
    return card->id();
  }
  // The menu's work entry, tapped as a player taps it.
  void openWork() {
    EXPECT_TRUE(velisse_test::bringMenuEntry(*screen, 4, [this] { frame(16); }));
    EXPECT_TRUE(tap(velisse_test::menuButton(4)));
    settle();
  }
  static std::string cellOf(int job, const char* column) {
    return Common::getConfigValue("sys_job", std::to_string(job), column);
  }
  std::int32_t money(int type) const {
    return role()->bag()->currency()->getCurrency(type)->value();
  }
};

TEST_F(JobStepsEndToEnd, AThreeStepJobFromItsCardToTheResult) {
  start("wwww");
  int job = takeCard();
  ASSERT_NE(job, 0);
  int steps = std::stoi(cellOf(job, "need_steps"));
  ASSERT_TRUE(played([&] { return story() != nullptr; })) << "the start story first";
  checkScreen("job start story");
  auto popup = stepPlayed();
  ASSERT_TRUE(popup);
  checkScreen("job step 1");
  EXPECT_EQ(popup->progressShown(), "1/" + std::to_string(steps));
  for (int i = 2; i <= steps; ++i) {
    ASSERT_TRUE(popup->continueButton()->visible());
    ASSERT_TRUE(tap(popup->continueButton()));
    if (i < steps) popup = stepPlayed();
  }
  ASSERT_TRUE(played([&] {
    tapStoryThrough();
    return nav()->current() == Navigator::GAME_WORK_RESULT;
  }));
  std::int32_t cash = money(1);
  std::int32_t energy = role()->ap()->getAp(1)->value();
  std::int32_t tired = role()->girls()->getCurrentGirl()->tiredPoint();
  // The next login says what the server kept.
  relogin();
  EXPECT_EQ(money(1), cash);
  EXPECT_EQ(role()->ap()->getAp(1)->value(), energy);
  EXPECT_EQ(role()->girls()->getCurrentGirl()->tiredPoint(), tired);
}

TEST_F(JobStepsEndToEnd, ALostStepIsRetriedOnceItsPriceIsPaid) {
  start("lwwl", -1, 100);
  std::int32_t gold = money(2);
  int job = takeCard();
  ASSERT_NE(job, 0);
  auto popup = stepPlayed();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->angelButton()->visible()) << "a lost step";
  ASSERT_TRUE(tap(popup->angelButton()));
  settle();
  auto question = tip<AlertWorkTip>();
  ASSERT_TRUE(question);
  checkScreen("retry tip");
  ASSERT_TRUE(tap(question->okButton()));
  popup = stepPlayed();
  EXPECT_EQ(sentCount(Command::CHANGE_FAIL_JOB_KEY), 1u);
  EXPECT_TRUE(role()->job()->wined());
  EXPECT_FALSE(popup->angelButton()->visible());
  EXPECT_EQ(popup->movieShown(), "ui/cg/work1_w.dbs");
  auto price = AlertWorkingItem::retryNeed(cellOf(job, "change_result"))->currencys();
  EXPECT_EQ(money(2), gold - price->gold()->value());
}

TEST_F(JobStepsEndToEnd, OnceItsRetriesAreUsedAngelOnlySaysSo) {
  start("llllll", -1, 500);
  int job = takeCard();
  ASSERT_NE(job, 0);
  int limit = AlertWorkingItem::retryLimit(cellOf(job, "change_result"));
  ASSERT_GT(limit, 0);
  auto popup = stepPlayed();
  for (int used = 0; used < limit; ++used) {
    ASSERT_TRUE(popup->angelButton()->visible());
    ASSERT_TRUE(tap(popup->angelButton()));
    settle();
    ASSERT_TRUE(tip<AlertWorkTip>());
    ASSERT_TRUE(tap(tip<AlertWorkTip>()->okButton()));
    popup = stepPlayed();
    ASSERT_TRUE(tap(popup->continueButton()));
    popup = stepPlayed();
  }
  ASSERT_TRUE(popup->angelButton()->visible());
  ASSERT_TRUE(tap(popup->angelButton()));
  settle();
  EXPECT_FALSE(tip<AlertWorkTip>());
  ASSERT_TRUE(boxShown());
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("ui", "UNCHANGE_COUNT", "value"));
  EXPECT_EQ(sentCount(Command::CHANGE_FAIL_JOB_KEY), static_cast<std::size_t>(limit))
      << "nothing sent";
}

TEST_F(JobStepsEndToEnd, ARetryShortOfGoldBooksNothing) {
  start("ll");  // a new player's 20 gold: short of every retry's 30
  ASSERT_NE(takeCard(), 0);
  auto popup = stepPlayed();
  std::int32_t cash = money(1);
  std::int32_t gold = money(2);
  ASSERT_TRUE(tap(popup->angelButton()));
  settle();
  ASSERT_TRUE(tap(tip<AlertWorkTip>()->okButton()));
  ASSERT_TRUE(played([&] { return idle() && boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "103", "value"));
  EXPECT_EQ(money(1), cash);
  EXPECT_EQ(money(2), gold);
  EXPECT_FALSE(role()->job()->wined());
  EXPECT_TRUE(working()->angelButton()->visible()) << "the buttons stay";
}

TEST_F(JobStepsEndToEnd, AJobUnderWayResumesAfterANewLogin) {
  start("www");
  int job = takeCard();
  ASSERT_NE(job, 0);
  std::string max = cellOf(job, "need_steps");
  auto popup = stepPlayed();
  ASSERT_EQ(popup->progressShown(), "1/" + max);
  relogin();
  EXPECT_EQ(role()->job()->state(), 0) << "under way";
  openWork();
  popup = stepPlayed();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->progressShown(), "2/" + max);
  EXPECT_EQ(role()->job()->id(), job);
}

TEST_F(JobStepsEndToEnd, TheOpenContestTakesThePlaceOfARunningJob) {
  // The server opens the contest 15 s after the guest is made (a loaded machine can take
  // longer than a shorter delay over the tutorial, and the open contest takes the menu's
  // place); until then the main screen offers its menu, and a part-time job is taken.
  constexpr int delayMs = 15000;
  start("wwwww", delayMs, -1, true);
  // The guest was made before this: the server's contest is open by then.
  auto opened = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
  auto contest = role()->job()->getType6();
  ASSERT_TRUE(contest);
  // The client's countdown runs on the game's clock, which the tutorial has moved on.
  contest->time()->setTime(600000);
  role()->notifyObservers();
  ASSERT_FALSE(Common::contested());
  ASSERT_NE(takeCard(), 0);
  auto popup = stepPlayed();
  ASSERT_TRUE(popup);
  checkScreen("job step before the contest");
  // The server's contest is open; the client learns it once its countdown runs out.
  ASSERT_TRUE(until([&] { return std::chrono::steady_clock::now() >= opened; }));
  contest->time()->setTime(0);
  ASSERT_TRUE(Common::contested());
  ASSERT_TRUE(tap(popup->continueButton()));
  popup = stepPlayed();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(boxShown()) << lastBoxText();
  EXPECT_EQ(popup, working()) << "the same popup takes the contest's first step";
  int cup = role()->job()->id();
  EXPECT_EQ(role()->job()->current()->type(), 6) << "the contest job now";
  EXPECT_EQ(popup->title()->text(), cellOf(cup, "name"));
  EXPECT_EQ(popup->progressShown(), "1/" + cellOf(cup, "need_steps"));
  checkScreen("contest job step");
}

}  // namespace
