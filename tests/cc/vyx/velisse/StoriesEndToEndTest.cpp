// The tutorial and the story popups against the local test server: a new player's plot with its
// namings and its claim, the next start, a plot resumed after a restart, a refused name, a claim
// that fails once, and each story popup on its route.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertInfoStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/utils/EventStoryOper.h"
#include "platform/core/JsonObject.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertNameTip;
using cc::vyx::velisse::item::AlertStoryItem;
using cc::vyx::velisse::item::AlertTaskingItem;
using cc::vyx::velisse::item::AlertTip;
using nlohmann::json;
using velisse_test::popupsOf;

// Tests here share one way of checking: they read what the client sent from the server's command
// log, what it booked from the role, and what it should have booked from the config tables, so the
// expected rewards and lines follow the table data.
class StoriesEndToEndTest : public velisse_test::EndToEndTest {
 protected:
  // Fields of the i-th logged "show" command with that id, counting from 0 in the order of the
  // log. With too few commands the map stays empty, and looking up a name in it then gives an
  // empty string, so callers check the number of commands first where it matters.
  std::map<std::string, std::string> fieldsOf(int showId, std::size_t i) {
    std::map<std::string, std::string> fields;
    auto found = commands("show", showId);
    if (i < found.size())
      for (const auto& f : found[i]["fields"]) fields[f[0]] = f[1];
    return fields;
  }
  bool playUntil(const std::function<bool()>& done) {
    return velisse_test::playPlotUntil(
        *app, [this] { frame(16); }, done);
  }
  // Null whenever the navigator's alert is absent or of another type, which is why conditions
  // polled during play test it before using it.
  std::shared_ptr<AlertTaskingItem> plot() const {
    return std::dynamic_pointer_cast<AlertTaskingItem>(nav()->alert());
  }
  static std::string cell(const char* table, const std::string& id, const char* column) {
    return Common::getConfigValue(table, id, column);
  }
  // Read from row 1 of sys_task. std::stoi throws on an empty or non-numeric cell, so a missing
  // reward ends the test instead of counting as 0.
  static int reward(const char* column) { return std::stoi(cell("sys_task", "1", column)); }
  // The tutorial's rows in order, start plot then need plot.
  static std::vector<std::string> tutorialRows() {
    // Each plot is a linked list: the column in sys_task gives the first row and nextid the
    // following one, until an id that named() rejects. The need plot's rows are appended directly
    // after the start plot's, so an index here matches the index of the line played.
    std::vector<std::string> rows;
    for (const char* column : {"start_plot", "need_plot"})
      for (auto at = cell("sys_task", "1", column); AlertStoryItem::named(at);
           at = cell("sys_story", at, "nextid"))
        rows.push_back(at);
    return rows;
  }
  int purse(int type) const { return role()->bag()->currency()->getCurrency(type)->value(); }
  // Sums over all entries, so the result is the same whether the pieces lie in one stack or
  // several.
  int pieces(int id) const {
    int n = 0;
    for (const auto& prop : role()->bag()->list()->list())
      if (prop && prop->type() == 2 && prop->id() == id) n += prop->count();
    return n;
  }
  // For a start after the first: load() comes before login() so that the saved account is used.
  // The wait accepts any in-game screen, because a finished tutorial leads to GAME and an
  // interrupted one to GAME_TASKING; callers assert which one they got.
  void login() {
    Common::load();
    Common::login();
    ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  }
};

TEST_F(StoriesEndToEndTest, TheTutorialNamesClaimsOnceAndTheNextStartGoesStraightToTheGame) {
  serve();
  launch();
  Common::login();
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_TASKING; }));
  ASSERT_TRUE(plot());
  // Taken before the plot plays, since the rewards are checked as differences from these amounts.
  int cash = purse(1), gold = purse(2), drinks = pieces(2001);
  auto lines = playTutorial();
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_EQ(popupName(), "");

  // Two namings, the player's and the girl's, each with the name its prompt offered; every line
  // after them holds the name given.
  ASSERT_EQ(commands("show", Command::INIT_NAME_KEY).size(), 2u);
  auto player = fieldsOf(Command::INIT_NAME_KEY, 0);
  auto girl = fieldsOf(Command::INIT_NAME_KEY, 1);
  EXPECT_EQ(player["gfId"], "0");
  EXPECT_EQ(girl["gfId"], "1");
  EXPECT_EQ(role()->name(), player["name"]);
  EXPECT_EQ(role()->girls()->getGirl(1)->name(), girl["name"]);
  auto rows = tutorialRows();
  ASSERT_EQ(lines.size(), rows.size());
  // A naming row is checked through the line after it, so the loop stops one row early: a row with
  // function "1" at index 3 makes lines[4] contain the player's name, and one with "2" the girl's.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    std::string function = cell("sys_story", rows[i], "function");
    if (function != "1" && function != "2") continue;
    const std::string& named = function == "1" ? player["name"] : girl["name"];
    EXPECT_NE(lines[i + 1].find(named), std::string::npos) << lines[i + 1];
  }

  // One claim, booked as the server granted it.
  ASSERT_EQ(commands("show", Command::SHOW_TASKS_KEY).size(), 1u);
  EXPECT_EQ(fieldsOf(Command::SHOW_TASKS_KEY, 0)["tId"], "1");
  EXPECT_FALSE(role()->tasks()->contains(1));
  EXPECT_EQ(role()->tasks()->task(), nullptr);
  // The feature key is compared with the reward itself, not with a sum: the claim sets it, while
  // cash and gold are added to what was there.
  EXPECT_EQ(role()->fun()->key(), static_cast<std::uint32_t>(reward("fun_key")));
  EXPECT_EQ(purse(1), cash + reward("reward_cash"));
  EXPECT_EQ(purse(2), gold + reward("reward_gold"));
  EXPECT_EQ(pieces(2001), drinks + 1);

  // The next start logs in straight to the main screen with the names and the purse.
  launch();
  login();
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(role()->name(), player["name"]);
  EXPECT_EQ(role()->girls()->getGirl(1)->name(), girl["name"]);
  EXPECT_EQ(purse(1), cash + reward("reward_cash"));
  EXPECT_EQ(purse(2), gold + reward("reward_gold"));
  EXPECT_EQ(pieces(2001), drinks + 1);
  EXPECT_EQ(role()->fun()->key(), static_cast<std::uint32_t>(reward("fun_key")));
  // The log spans both starts, so a second claim sent by the new login would make this 2.
  EXPECT_EQ(commands("show", Command::SHOW_TASKS_KEY).size(), 1u);
}

TEST_F(StoriesEndToEndTest, APlotStoppedMidwayResumesAtTheRowReached) {
  serve();
  launch();
  Common::login();
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_TASKING; }));
  // Past the first naming, two rows on.
  auto rows = tutorialRows();
  // Index of the player's naming row. The search relies on the tutorial having a row with function
  // "1"; with it at index 3, the row to reach is index 5, and at() throws if the plot ends before
  // that.
  std::size_t named = 0;
  while (cell("sys_story", rows[named], "function") != "1") ++named;
  const std::string reached = rows.at(named + 2);
  ASSERT_TRUE(playUntil([&] { return plot() && role()->tasks()->task()->taskId() == reached; }));
  // Copied now, because the role is looked up afresh after the relaunch.
  std::string name = role()->name();

  // A fresh process: the login opens the plot again, at that row, with the name given.
  launch();
  login();
  ASSERT_EQ(nav()->current(), Navigator::GAME_TASKING);
  ASSERT_TRUE(plot());
  EXPECT_EQ(plot()->stage(), 1);
  EXPECT_EQ(plot()->dialogData()->text(), Common::getText(cell("sys_story", reached, "text")));
  EXPECT_EQ(role()->name(), name);
  playTutorial();
  // One naming from before the restart and the girl's from after it; a plot replayed from its
  // first row would send a third.
  EXPECT_EQ(commands("show", Command::INIT_NAME_KEY).size(), 2u) << "the player is named once";
  EXPECT_EQ(commands("show", Command::SHOW_TASKS_KEY).size(), 1u);
}

TEST_F(StoriesEndToEndTest, ARefusedNameOpensThePromptAgainHoldingTheNameSent) {
  // The list holds a single answer, so the first naming is refused and the later ones are handled
  // normally.
  serve({{"commands", {{"show/10038", json::array({{{"error_code", 118}}})}}}});
  launch();
  Common::login();
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_TASKING; }));
  // Searched anew on every call, because the refused prompt goes away and is later shown again.
  auto prompts = [this] { return popupsOf<AlertNameTip>(app->popupLayer()); };
  ASSERT_TRUE(playUntil([&] { return !prompts().empty(); }));
  std::string held = prompts()[0]->name().held();
  velisse_test::tapMiddle(*screen, *prompts()[0]->enterButton());
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_TRUE(prompts().empty()) << "the prompt waits for the message to close";
  // Closing the message is what brings the prompt back, and it does so at once: no frame runs
  // before the next check.
  for (const auto& tip : popupsOf<AlertTip>(app->popupLayer())) tip->remove();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(prompts()[0]->name().held(), held);
  playTutorial();
  // The refused naming, its repeat and the girl's. Index 1 is therefore the repeat, which must
  // carry the same name as the refused one.
  ASSERT_EQ(commands("show", Command::INIT_NAME_KEY).size(), 3u);
  EXPECT_EQ(fieldsOf(Command::INIT_NAME_KEY, 1)["name"], held);
  EXPECT_EQ(role()->name(), held);
}

TEST_F(StoriesEndToEndTest, AClaimFailingOnceOffersTheRetryLineWhoseTapEndsThePlotBookedOnce) {
  serve({{"commands", {{"show/10002", json::array({{{"error_code", 202}}})}}}});
  launch();
  vorn::data::DataManager::remove("ui");
  // Loaded before the login so that the retry line has its shipped text to show.
  velisse_test::shippedTable("ui");
  Common::login();
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_TASKING; }));
  int cash = purse(1);
  // The plot to its end; the claim's refusal shows, then the retry line.
  playUntil([&] { return commands("show", Command::SHOW_TASKS_KEY).size() == 1; });
  // The command is logged before its refusal has been handled, so the message and the retry line
  // need a wait of their own.
  ASSERT_TRUE(until([this] { return boxShown() && plot() && plot()->dialogs(); }));
  EXPECT_EQ(plot()->dialogData()->text(), Common::getConfigValue("ui", "TASK_RETRY", "value"));
  // Without this, a missing TASK_RETRY row could let the comparison above pass with two empty
  // strings.
  EXPECT_NE(plot()->dialogData()->text(), "");
  EXPECT_TRUE(role()->tasks()->contains(1)) << "nothing booked";
  for (const auto& tip : popupsOf<AlertTip>(app->popupLayer())) tip->remove();
  playTutorial();
  // The refused claim and the retry. The reward is still added once, as the refusal booked
  // nothing.
  EXPECT_EQ(commands("show", Command::SHOW_TASKS_KEY).size(), 2u);
  EXPECT_EQ(purse(1), cash + reward("reward_cash"));
  EXPECT_FALSE(role()->tasks()->contains(1));

  launch();
  login();
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(purse(1), cash + reward("reward_cash")) << "granted once, booked once";
}

TEST_F(StoriesEndToEndTest, EachStoryPopupOnItsRoute) {
  serve();
  launch();
  // The clothes' story is read from her piece's row when the login parses it.
  vorn::data::DataManager::remove("sys_equip");
  velisse_test::shippedTable("sys_equip");
  registerGuest();
  for (const char* table : {"sys_study", "sys_event", "sys_achievement"}) {
    vorn::data::DataManager::remove(table);
    velisse_test::shippedTable(table);
  }
  // Plays a story by tapping its dialog until the given condition holds. The condition is tested
  // first on each poll, so no tap lands after the end. The navigator's alert is preferred;
  // otherwise the last story in the popup layer is taken, which is how the queue's story is found.
  // Dialogs that do not accept the mouse yet are left for a later poll.
  auto playStory = [this](const std::function<bool()>& over) {
    return played([&] {
      if (over()) return true;
      auto story = std::dynamic_pointer_cast<AlertStoryItem>(nav()->alert());
      auto events = popupsOf<AlertStoryItem>(app->popupLayer());
      auto shown = story ? story : (events.empty() ? nullptr : events.back());
      if (shown && shown->dialogs() && shown->dialogs()->mouseEnabled())
        velisse_test::tapMiddle(*screen, *shown->dialogs());
      return false;
    });
  };

  // The girl info entry whose draw hits her clothes' story: the story, then the info screen.
  Common::setRandom([] { return 0.0; });
  cc::vyx::velisse::item::MenuItem::tap(3);
  // Lifted right after the tap, so that later draws are not pinned to 0.0.
  Common::setRandom({});
  ASSERT_EQ(popupName(), "AlertInfoStoryItem");
  EXPECT_EQ(nav()->alert()->cid(), Navigator::GAME_INFO_STORY);
  ASSERT_TRUE(playStory([] { return rootName() == "InfoUI"; }));
  EXPECT_EQ(popupName(), "");
  Navigator::flow(Navigator::GAME);
  settle();

  // A course's start story hands the course's reply on to the result.
  Navigator::flow(Navigator::GAME_STUDY);
  // Type and plot id are set before the flow to the story screen, which takes no arguments of its
  // own.
  role()->study()->story()->setType(1);
  role()->study()->story()->setOid(cell("sys_study", "101", "start_plot"));
  ASSERT_TRUE(AlertStoryItem::named(role()->study()->story()->oid()));
  Navigator::flow(Navigator::GAME_STUDY_STORY);
  // The reply is handed in directly instead of being requested from the server. The story holds it
  // back: id 101 and the win must turn up in the study data once the result is open.
  Navigator::readDatas(
      Command::STUDY_KEY,
      platform::Value(std::make_shared<platform::JsonObject>(json{{"id", 101}, {"is_win", true}})));
  ASSERT_EQ(popupName(), "AlertStudyStoryItem");
  ASSERT_TRUE(playStory([] { return popupName() == "AlertStudyResultItem"; }));
  EXPECT_EQ(role()->study()->id(), 101) << "the result read the course's reply";
  EXPECT_TRUE(role()->study()->wined());

  // An achievement's story over its wall, finished and then stepped back from.
  Navigator::flow(Navigator::GAME_HONOR);
  role()->honors()->story()->setType(2);
  role()->honors()->story()->setOid(cell("sys_achievement", "1", "start_plot"));
  Navigator::flow(Navigator::GAME_HONOR_STORY);
  auto honor = std::dynamic_pointer_cast<AlertStoryItem>(nav()->alert());
  ASSERT_TRUE(honor);
  // This story does not leave by itself, so the condition asks the popup whether it has finished,
  // and the step back is made separately.
  ASSERT_TRUE(playStory([&] { return honor->finished(); }));
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(popupName(), "AlertHonorItem");

  // A date event's story in its queue, over the open popup.
  std::string event = cell("sys_event", "1", "action_id");
  ASSERT_TRUE(AlertStoryItem::named(event));
  auto oper = std::make_shared<cc::vyx::velisse::utils::EventStoryOper>(1, event);
  auto queue =
      std::make_shared<vorn::utils::opers::Queue>(std::vector<vorn::utils::opers::OperPtr>{oper});
  // Execute and one step of 16 are enough for the operation to open its popup.
  queue->execute();
  queue->run(16);
  ASSERT_TRUE(oper->popup());
  EXPECT_EQ(popupName(), "AlertHonorItem") << "the navigator does not know it";
  // Held past the end of the queue, to check that the popup has been taken off its parent.
  auto shown = oper->popup();
  ASSERT_TRUE(playStory([&] {
    // The queue is stepped by hand inside the condition, so it advances once per poll alongside
    // the taps until it reports its end.
    queue->run(16);
    return queue->step() == vorn::utils::opers::Oper::END;
  }));
  EXPECT_EQ(shown->parent(), nullptr);
  EXPECT_FALSE(boxShown());
}

}  // namespace
