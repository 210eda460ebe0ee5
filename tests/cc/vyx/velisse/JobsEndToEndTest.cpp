// The job board, its refreshes, the cards, the special job and the contest preview against the
// local test server, for a guest whose feature level opens the work entry: what the board shows
// is what the server offered, what it takes is what the server charged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::AlertWorkedTip;
using cc::vyx::velisse::item::AlertWorkExpandItem;
using cc::vyx::velisse::item::AlertWorkItem;
using cc::vyx::velisse::item::AlertWorkPlayItem;
using cc::vyx::velisse::item::AlertWorkRefreshTip;
using cc::vyx::velisse::item::WorkItem;
using cc::vyx::velisse::item::WorkItemPtr;
using nlohmann::json;

class JobsEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // A guest at feature level 1 on the main screen, the shipped tables loaded as the start-up
  // loads them (the server reads the same).
  void start(int jobRefreshMs = -1) {
    testsupport::TestServer::Options options;
    options.startFunKey = 1;
    // With the tutorial's 10, a new player holds the price of one part-time refresh.
    options.startGold = 0;
    options.jobRefreshMs = jobRefreshMs;
    options.seed = 3;
    serve(options);
    launch();
    loadTables();
    registerGuest();
    ASSERT_EQ(role()->fun()->key(), 1u);
  }
  static void loadTables() {
    for (const char* table : {"error", "ui", "sys_job", "sys_job_up", "sys_role", "sys_contest",
                              "sys_npc", "sys_story"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  // The menu's work entry, tapped as a player taps it.
  std::shared_ptr<AlertWorkItem> openBoard() {
    EXPECT_TRUE(velisse_test::bringMenuEntry(*screen, 4, [this] { frame(16); }));
    EXPECT_TRUE(tap(velisse_test::menuButton(4)));
    settle();
    return std::dynamic_pointer_cast<AlertWorkItem>(nav()->alert());
  }
  // The message box shown, closed by its button.
  void closeBox() {
    for (const auto& box :
         velisse_test::popupsOf<cc::vyx::velisse::item::AlertTip>(app->popupLayer()))
      ASSERT_TRUE(tap(box->closeButton() ? platform::DisplayObjectPtr(box->closeButton())
                                         : platform::DisplayObjectPtr(box->okButton())));
  }
  static std::vector<std::int32_t> cardIds(const AlertWorkItem& board) {
    std::vector<std::int32_t> out;
    for (const auto& card : board.cards()) out.push_back(card->id());
    return out;
  }
  // The offers of the role's category of that type, as the last reply left them.
  static std::vector<std::int32_t> offered(int type) {
    std::vector<std::int32_t> out;
    auto category = role()->job()->getType(type);
    if (category && category->jobIds())
      for (const auto& id : *category->jobIds()) out.push_back(std::stoi(id));
    return out;
  }
  // The job story shown tapped through as a player taps it, until `done` holds.
  bool storyThrough(const std::function<bool()>& done) {
    return until([&] {
      if (auto story = workStory(); story && story->dialogs() && !story->finished()) {
        tap(story->dialogs());
        frame(16);
      }
      return done();
    });
  }
  std::size_t sentCount(int cmd) const { return commands("show", cmd).size(); }
  bool idle() const { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  std::int32_t gold() const { return role()->bag()->currency()->gold()->value(); }
  std::int32_t cash() const { return role()->bag()->currency()->cash()->value(); }
  template <class Tip>
  std::shared_ptr<Tip> tip() const {
    auto found = velisse_test::popupsOf<Tip>(app->popupLayer());
    return found.empty() ? nullptr : found.back();
  }
  std::string field(const json& request, const std::string& name) const {
    for (const auto& f : request["fields"])
      if (f[0] == name) return f[1];
    return "";
  }
};

TEST_F(JobsEndToEnd, AFreeRefreshAtTheOpeningOnceDueAndNoneBeforeIt) {
  start(0);
  auto board = openBoard();
  ASSERT_TRUE(board);
  ASSERT_TRUE(until([&] { return sentCount(Command::REFRESH_JOB_KEY) == 1 && idle(); }));
  EXPECT_EQ(field(commands("show", Command::REFRESH_JOB_KEY)[0], "type"), "0");
  EXPECT_FALSE(board->countdown()->visible()) << "it had run out at the opening";
  ASSERT_TRUE(played([&] { return !board->presenting(); }));
  EXPECT_EQ(cardIds(*board), offered(role()->job()->list()[0]->type()));
  // The server's new deadline is an hour away: the next opening asks nothing.
  EXPECT_GT(role()->job()->refreshCd()->time(), 3500000);
  ASSERT_TRUE(tap(board->closeButton()));
  board = openBoard();
  ASSERT_TRUE(board);
  EXPECT_TRUE(board->countdown()->visible());
  testsupport::runFramesFor(300);
  EXPECT_EQ(sentCount(Command::REFRESH_JOB_KEY), 1u);
}

TEST_F(JobsEndToEnd, APaidRefreshIsChargedAsShownAndTheNextLoginAgrees) {
  start();
  auto board = openBoard();
  ASSERT_TRUE(board);
  testsupport::runFramesFor(300);
  EXPECT_EQ(sentCount(Command::REFRESH_JOB_KEY), 0u) << "not due";
  ASSERT_EQ(gold(), 10);
  auto top = velisse_test::topBar(nav()->ui());
  ASSERT_TRUE(top);

  // The first category (part-time jobs) costs 10 gold.
  ASSERT_TRUE(tap(board->cards()[0]->refreshArea()));
  auto priced = tip<AlertWorkRefreshTip>();
  ASSERT_TRUE(priced);
  ASSERT_EQ(priced->grid()->chips().size(), 1u);
  ASSERT_TRUE(tap(priced->okButton()));
  ASSERT_TRUE(until([&] { return board->presenting() && idle(); }));
  EXPECT_EQ(gold(), 0) << "taken when the reply came";
  ASSERT_EQ(board->flights().landings.size(), 1u);
  ASSERT_TRUE(played([&] { return !board->presenting(); }));
  EXPECT_EQ(cardIds(*board), offered(1));

  // Short of gold: the server's row, nothing taken.
  ASSERT_TRUE(tap(board->cards()[0]->refreshArea()));
  ASSERT_TRUE(tap(tip<AlertWorkRefreshTip>()->okButton()));
  ASSERT_TRUE(until([&] { return boxShown() && idle(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "103", "value"));
  EXPECT_EQ(gold(), 0);
  EXPECT_FALSE(board->presenting());
  checkScreen("short of gold");
  closeBox();

  // The record category pays in cash: the tab, then its card's refresh.
  std::int32_t before = cash();
  auto records = std::find_if(board->tabs().begin(), board->tabs().end(),
                              [](const auto& tab) { return tab->type() == 3; });
  ASSERT_NE(records, board->tabs().end());
  ASSERT_TRUE(tap(*records));
  ASSERT_TRUE(tap(board->cards()[0]->refreshArea()));
  ASSERT_TRUE(tap(tip<AlertWorkRefreshTip>()->okButton()));
  ASSERT_TRUE(until([&] { return board->presenting() && idle(); }));
  EXPECT_EQ(cash(), before - 200);
  ASSERT_TRUE(played([&] { return !board->presenting(); }));

  // A fresh start logs in again: the server's purse is the one the client kept.
  std::int32_t keptGold = gold(), keptCash = cash();
  launch();
  Common::load();
  Common::login();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(commands("autoReg").size(), 1u) << "the same guest logs in";
  EXPECT_EQ(gold(), keptGold);
  EXPECT_EQ(cash(), keptCash);
}

TEST_F(JobsEndToEnd, AJobTheGirlIsNotReadyForIsRefusedAndItsStoryStaysPending) {
  start();
  auto board = openBoard();
  ASSERT_TRUE(board);
  // Records all need more singing than a new girl has (her clothes give none).
  auto records = std::find_if(board->tabs().begin(), board->tabs().end(),
                              [](const auto& tab) { return tab->type() == 3; });
  ASSERT_NE(records, board->tabs().end());
  ASSERT_TRUE(tap(*records));
  auto card = board->cards().front();
  ASSERT_TRUE(tap(card));
  auto confirm = tip<AlertWorkedTip>();
  ASSERT_TRUE(confirm);
  ASSERT_TRUE(tap(confirm->okButton()));
  ASSERT_TRUE(until([&] { return boxShown() && idle(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "110", "value"));
  const auto& job = role()->job();
  EXPECT_EQ(job->id(), card->id());
  EXPECT_EQ(job->story()->type(), 1);
  EXPECT_EQ(job->story()->oid(),
            Common::getConfigValue("sys_job", std::to_string(card->id()), "start_plot"));
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK) << "the board stays";
}

TEST_F(JobsEndToEnd, ATakenJobsReplyReachesTheStepsAfterItsStory) {
  start();
  auto board = openBoard();
  ASSERT_TRUE(board);
  // A part-time job without needs of ability.
  WorkItemPtr card;
  for (const auto& c : board->cards())
    if (Common::getConfigValue("sys_job", std::to_string(c->id()), "need_ability").empty())
      card = c;
  ASSERT_TRUE(card);
  ASSERT_TRUE(tap(card));
  ASSERT_TRUE(tap(tip<AlertWorkedTip>()->okButton()));
  // The start story plays first, over the board.
  ASSERT_TRUE(until([&] { return workStory() != nullptr; }));
  EXPECT_EQ(role()->job()->story()->oid(),
            Common::getConfigValue("sys_job", std::to_string(card->id()), "start_plot"));
  EXPECT_EQ(popupName(), "AlertWorkItem");
  ASSERT_TRUE(storyThrough([] { return popupName() == "AlertWorkingItem"; }));
  EXPECT_EQ(role()->job()->story()->type(), 0);
  EXPECT_EQ(role()->job()->id(), card->id());
  EXPECT_EQ(role()->job()->steps(), 1);
  EXPECT_EQ(role()->job()->state(), 0);
  auto sent = commands("show", Command::WORK_KEY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(field(sent[0], "pos"), std::to_string(card->index()));
  EXPECT_EQ(field(sent[0], "gfId"), "1");
}

TEST_F(JobsEndToEnd, ASpecialJobGoesFromPlaceZero) {
  start();
  auto main = std::dynamic_pointer_cast<cc::vyx::velisse::ui::MainUI>(nav()->ui());
  ASSERT_TRUE(main);
  // A special job that needs more than a new girl has: a level above hers.
  auto unready = [](const cc::vyx::velisse::item::ExpandItem& e) {
    auto girl = role()->girls()->getCurrentGirl();
    std::string needs =
        Common::getConfigValue("sys_job", std::to_string(e.entry()->id()), "need_ability");
    for (std::size_t at = 0; girl && at < needs.size();) {
      std::size_t end = needs.find(',', at);
      std::string pair = needs.substr(at, end == std::string::npos ? end : end - at);
      std::size_t colon = pair.find(':');
      if (colon != std::string::npos) {
        auto ability = girl->ability()->getAbilityData(std::stoi(pair.substr(0, colon)));
        if (ability && ability->value() < std::stoi(pair.substr(colon + 1))) return true;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return false;
  };
  std::shared_ptr<cc::vyx::velisse::item::ExpandItem> button;
  for (const auto& b : main->rightColumn())
    if (auto e = std::dynamic_pointer_cast<cc::vyx::velisse::item::ExpandItem>(b);
        e && e->entry() && unready(*e))
      button = e;
  ASSERT_TRUE(button);
  ASSERT_TRUE(tap(button));
  settle();
  auto popup = std::dynamic_pointer_cast<AlertWorkExpandItem>(nav()->alert());
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->card());
  ASSERT_TRUE(tap(popup->card()));
  ASSERT_TRUE(tap(tip<AlertWorkedTip>()->okButton()));
  ASSERT_TRUE(until([&] { return sentCount(Command::WORK_KEY) == 1 && idle(); }));
  auto sent = commands("show", Command::WORK_KEY)[0];
  EXPECT_EQ(field(sent, "pos"), "0");
  EXPECT_EQ(field(sent, "jId"), std::to_string(popup->card()->id()));
  ASSERT_TRUE(until([&] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "110", "value"));
}

TEST_F(JobsEndToEnd, TheContestPreviewSaysTheContestIsNotOpen) {
  start();
  auto main = std::dynamic_pointer_cast<cc::vyx::velisse::ui::MainUI>(nav()->ui());
  ASSERT_TRUE(main);
  std::shared_ptr<cc::vyx::velisse::item::PlayItem> button;
  for (const auto& b : main->rightColumn())
    if (auto p = std::dynamic_pointer_cast<cc::vyx::velisse::item::PlayItem>(b)) button = p;
  ASSERT_TRUE(button);
  ASSERT_TRUE(tap(button));
  // The contest's start story first, then its preview.
  ASSERT_TRUE(played([] { return workStory() != nullptr; }));
  EXPECT_EQ(role()->job()->story()->type(), 12);
  checkScreen("contest start story");
  ASSERT_TRUE(storyThrough([] { return popupName() == "AlertWorkPlayItem"; }));
  settle();
  auto preview = std::dynamic_pointer_cast<AlertWorkPlayItem>(nav()->alert());
  ASSERT_TRUE(preview && preview->card());
  EXPECT_EQ(preview->card()->id(), 601);
  ASSERT_TRUE(tap(preview));
  ASSERT_TRUE(boxShown());
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("ui", "WORK_PLAY", "value"));
  EXPECT_EQ(sentCount(Command::WORK_KEY), 0u);
}

}  // namespace
