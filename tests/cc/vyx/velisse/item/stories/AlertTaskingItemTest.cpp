// The task plot player: stages and saved progress, naming rows, picture effects, the end of a
// plot and the tutorial's claim, with their failures.
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/item/stories/StoryFixture.h"
#include "platform/core/JsonObject.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertNameTip;
using cc::vyx::velisse::item::AlertTaskingItem;
using cc::vyx::velisse::item::MovieItem;
using nlohmann::json;
using Ids = std::vector<int>;

// Drives the plot popup through the real navigator with a small set of tasks and story rows, then
// checks what it shows, saves and books. A test makes one task current, enters a screen, opens the
// plot and moves it on by taps, while server answers are handed straight to the navigator or the
// plot. The role and its task list are shared state: progress is written to the current task and
// read back when a plot is opened again, so the task has to be set before the popup opens.
// Requests that really go out find no server and fail some frames later, which the failure tests
// rely on.
class AlertTaskingItemTest : public velisse_test::StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    table("ui", {"id", "value"},
          {{"TIP", "Tip"},
           {"CHANG_NAME0", "name yourself"},
           {"CHANG_NAME1", "name her"},
           {AlertTaskingItem::RETRY_TEXT, "try again"}});
    // Task 1 has a start plot and no need plot, and unlocks level 3. Task 7 plays a1 and then b1.
    // Task 8 has nothing to play, and task 9 names a start row that does not exist but has a need
    // plot that does.
    table("sys_task", {"id", "name", "fun_key", "start_plot", "need_plot"},
          {{"1", "Tutorial", "3", "a1", ""},
           {"7", "Seventh", "", "a1", "b1"},
           {"8", "Plotless", "", "0", ""},
           {"9", "Lost", "", "nowhere", "b1"}});
    // A next id of "0" ends a plot, so a1 leads to a2 and stops there, while b1 is a plot of one
    // row. Tests that replace sys_story must keep a row a1, since the tasks start from it.
    stories({line("a1", "一", "a2"), line("a2", "二", "0"), line("b1", "需要", "0")});
  }

  // Makes a task of that id the current one, as the task list or a login does.
  void current(int id, int tstate = 0, const std::string& taskId = "") {
    // The parse comes first because it makes the task object that the next two lines write
    // progress to. The defaults, stage 0 and no row, stand for a task whose plot has never begun.
    role()->tasks()->parse({{"list", {{{"id", id}, {"state", 1}}}}});
    role()->tasks()->task()->setTstate(tstate);
    role()->tasks()->task()->setTaskId(taskId);
  }
  // Gives null when the popup on top is not the plot, as when a plot with nothing to play has
  // already stepped back. Tests of that case call the navigator directly.
  std::shared_ptr<AlertTaskingItem> open() {
    Navigator::flow(Navigator::GAME_TASKING);
    return std::dynamic_pointer_cast<AlertTaskingItem>(nav()->alert());
  }
  static platform::Value reply(const json& body) {
    return platform::Value(std::make_shared<platform::JsonObject>(body));
  }
  std::vector<std::shared_ptr<AlertNameTip>> prompts() const {
    return popupsOf<AlertNameTip>(root->popupLayer());
  }
  static const cc::vyx::velisse::data::TaskDataPtr& task() { return role()->tasks()->task(); }
};

// Task 7 passes through both plots: rows a1 and a2 at stage 1, then b1 at stage 2. Each step is
// checked in the running task and in the saved copy, since a resumed plot depends on the two
// agreeing.
TEST_F(AlertTaskingItemTest, PlotsPlayInStagesSavingEveryRowReached) {
  current(7);
  toGame();
  Navigator::flow(Navigator::GAME_TASK);
  auto plot = open();
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->stage(), 1);
  EXPECT_EQ(plot->dialogData()->text(), "一");
  EXPECT_EQ(Common::bgm, "bgm1");
  auto saved = savedTasks();
  ASSERT_EQ(saved->list().size(), 1u);
  EXPECT_EQ(saved->list()[0]->tstate(), 1) << "the stage is saved before its first row";
  EXPECT_EQ(saved->list()[0]->taskId(), "");

  // Kept to compare later: the change from the start plot to the need plot must reuse this box,
  // and the end of the plot must take it off its layer.
  auto box = plot->dialogs();
  onward(box);
  EXPECT_EQ(plot->dialogData()->text(), "二");
  EXPECT_EQ(task()->taskId(), "a2");
  EXPECT_EQ(savedTasks()->list()[0]->taskId(), "a2") << "an advance saves the row it reached";

  onward(box);
  EXPECT_EQ(plot->stage(), 2);
  EXPECT_EQ(plot->dialogs(), box) << "one box for both plots";
  EXPECT_EQ(plot->dialogData()->text(), "需要");
  EXPECT_EQ(task()->tstate(), 2);
  EXPECT_EQ(task()->taskId(), "") << "the need plot starts afresh";
  EXPECT_EQ(savedTasks()->list()[0]->tstate(), 2);

  // The end of a task's plot other than the tutorial's: back to the task list, nothing sent.
  onward(box);
  EXPECT_EQ(popupName(), "AlertTaskItem");
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_EQ(plot->parent(), nullptr);
  EXPECT_EQ(task()->tstate(), 2) << "it keeps its stage for the claim";
  // The plot leaves no entry of its own in the history, so stepping back from the task list leads
  // to the main screen and not into the finished plot again.
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_TASK}));
}

TEST_F(AlertTaskingItemTest, APlotReopenedResumesWhereItsSavedProgressSays) {
  struct Case {
    int tstate;
    const char* taskId;
    const char* shown;
    int stage;
  };
  // A known row resumes there and an unknown or empty one starts the plot over. At stage 2 the
  // saved a2 is passed over for b1, as it belongs to the start plot. Stages -4 and 9 are out of
  // range and count as 1, yet the saved row still holds: -4 with a2 shows the second line.
  for (const Case& c : {Case{0, "", "一", 1}, Case{1, "a2", "二", 1}, Case{1, "", "一", 1},
                        Case{1, "nowhere", "一", 1}, Case{2, "a2", "需要", 2},
                        Case{-4, "a2", "二", 1}, Case{9, "", "一", 1}}) {
    SCOPED_TRACE(std::to_string(c.tstate) + " " + c.taskId);
    // Each case starts without the navigator state of the one before, and sets the role's progress
    // before the plot opens and reads it.
    Navigator::dispose();
    current(7, c.tstate, c.taskId);
    toGame();
    auto plot = open();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->dialogData()->text(), c.shown);
    EXPECT_EQ(plot->stage(), c.stage);
    plot->remove();
    frame();
  }
}

TEST_F(AlertTaskingItemTest, APlotWithNothingToPlayStepsBackAsItOpens) {
  // Without plots, or with a start plot naming no row, the stage ends at once.
  current(9);
  toGame();
  auto plot = open();
  ASSERT_TRUE(plot);
  // The missing start row ends stage 1 at once, so the first line seen is b1 of the need plot.
  EXPECT_EQ(plot->dialogData()->text(), "需要");
  plot->remove();

  Navigator::dispose();
  current(8);
  toGame();
  Navigator::flow(Navigator::GAME_TASK);
  // Holding the old list keeps it alive, so the new one cannot take its address and the comparison
  // below really tells two objects apart.
  auto list = nav()->alert();
  Navigator::flow(Navigator::GAME_TASKING);
  EXPECT_EQ(popupName(), "AlertTaskItem");
  EXPECT_NE(nav()->alert(), list) << "the step back makes a new task list";
  EXPECT_EQ(list->parent(), nullptr);
  EXPECT_EQ(popupsOf<AlertTaskingItem>(root->popupLayer()).size(), 0u);
  EXPECT_EQ(task()->tstate(), 0) << "nothing began, nothing saved";

  // Opened from the main screen, it leads back there.
  Navigator::dispose();
  toGame();
  Navigator::flow(Navigator::GAME_TASKING);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(popupName(), "");
}

// Function 1 asks for the player's name and 2 for the girl's; the reply tells them apart by gf_id,
// 0 for the player and 1 for girl 1. The rows then show the new names through {name} and {gname1},
// so a rename has to happen before the next row is built.
TEST_F(AlertTaskingItemTest, NamingRowsAskAfterTheirLineAndTheRepliesRenameAndGoOn) {
  table("sys_story", {"id", "text", "nextid", "function"},
        {{"a1", "你叫什么？", "a2", "1"},
         {"a2", "{name}，给她起个名字吧", "a3", "2"},
         {"a3", "{gname1}，很好", "a4", "x"},
         {"a4", "{name}和{gname1}", "0", "5"}});
  // Girl 1 must be in the role before the reply for gf_id 1, which renames a girl already there.
  role()->girls()->parse(json::array({{{"id", 1}}}));
  current(7);
  toGame();
  auto plot = open();
  auto box = plot->dialogs();
  EXPECT_EQ(plot->function(), 1);
  // The first tap completes the line being written out, and the second one acts on the row, here
  // by opening the prompt.
  tap(box);
  EXPECT_TRUE(prompts().empty()) << "the line first";
  tap(box);
  ASSERT_EQ(prompts().size(), 1u);
  auto prompt = prompts()[0];
  EXPECT_EQ(cc::vyx::velisse::item::AlertTip::textOf(prompt->data(), "text"), "name yourself");
  EXPECT_EQ(cc::vyx::velisse::item::AlertTip::textOf(prompt->data(), "title"), "Tip");
  EXPECT_EQ(prompt->closeButton(), nullptr) << "no frame buttons";
  EXPECT_EQ(plot->dialogData()->text(), "你叫什么？") << "the plot waits for the name";

  // The reply comes without the prompt's button being pressed, so the first prompt stays on the
  // layer. That is why the next naming row makes the count 2 and its prompt is the one at index 1.
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 0}, {"name", "阿明"}}));
  EXPECT_EQ(role()->name(), "阿明");
  EXPECT_EQ(plot->function(), 2);
  EXPECT_EQ(plot->dialogData()->text(), "阿明，给她起个名字吧");
  EXPECT_EQ(task()->taskId(), "a2");

  onward(box);
  ASSERT_EQ(prompts().size(), 2u);
  EXPECT_EQ(cc::vyx::velisse::item::AlertTip::textOf(prompts()[1]->data(), "text"), "name her");
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 1}, {"name", "小夏"}}));
  EXPECT_EQ(role()->girls()->getGirl(1)->name(), "小夏");
  EXPECT_EQ(plot->dialogData()->text(), "小夏，很好");
  EXPECT_EQ(plot->function(), 0) << "a function that is no number reads 0";

  // Rows without a meaningful function go on at the tap.
  onward(box);
  EXPECT_EQ(plot->dialogData()->text(), "阿明和小夏");
  EXPECT_EQ(plot->function(), 0) << "a function outside 0 to 2 counts as 0";
  EXPECT_EQ(prompts().size(), 2u);
}

// A reply that can rename nobody still counts as the answer the plot waits for: it moves on to the
// next row, so a bad reply cannot leave the player stuck at a naming row.
TEST_F(AlertTaskingItemTest, NamingRepliesWithoutANameOrForNoGirlRenameNobody) {
  table("sys_story", {"id", "text", "nextid", "function"},
        {{"a1", "一", "a2", "1"}, {"a2", "二", "a3", "2"}, {"a3", "三", "0", ""}});
  role()->setName("旧名");
  current(7);
  toGame();
  auto plot = open();
  ASSERT_TRUE(plot);
  onward(plot->dialogs());
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 0}}));
  EXPECT_EQ(role()->name(), "旧名");
  EXPECT_EQ(plot->dialogData()->text(), "二");
  onward(plot->dialogs());
  // No girl was given to the role, so gf_id 5 matches nobody, and the name must not fall to the
  // player instead.
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 5}, {"name", "无人"}}));
  EXPECT_EQ(role()->name(), "旧名");
  EXPECT_EQ(plot->dialogData()->text(), "三");
  // A naming reply the plot did not ask for changes nothing.
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 0}, {"name", "迟到"}}));
  EXPECT_EQ(role()->name(), "旧名");
  EXPECT_EQ(plot->dialogData()->text(), "三");
}

TEST_F(AlertTaskingItemTest, AFailedNamingReopensThePromptHoldingTheNameSent) {
  table("sys_story", {"id", "text", "nextid", "function"},
        {{"a1", "一", "a2", "1"}, {"a2", "{name}", "0", ""}});
  // The name tables let the prompt offer a name by itself, so the test has something to send
  // without typing.
  table("sys_first_name", {"id", "first_name"}, {{"1", "林"}});
  table("sys_name", {"id", "name", "type"}, {{"1", "子轩", "1"}, {"2", "小夏", "0"}});
  current(7);
  toGame();
  auto plot = open();
  ASSERT_TRUE(plot);
  onward(plot->dialogs());
  ASSERT_EQ(prompts().size(), 1u);
  std::string sent = prompts()[0]->name().held();
  ASSERT_FALSE(sent.empty());
  click(prompts()[0]->enterButton());
  EXPECT_TRUE(prompts().empty()) << "the prompt closes as it sends";
  // No server here: the request fails, its message shows, and the prompt waits for it.
  ASSERT_TRUE(until([&] { return !tips().empty(); }));
  // One more frame shows that the prompt stays away for as long as the failure message is up;
  // removing that message is what brings it back.
  frame();
  EXPECT_TRUE(prompts().empty());
  tips().back()->remove();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(prompts()[0]->name().held(), sent);
  EXPECT_EQ(plot->dialogData()->text(), "一");
  // The plot still waits on its first row after the failure, so a later good reply is taken as
  // usual and a2 shows the name that was sent.
  Navigator::readDatas(Command::INIT_NAME_KEY, reply({{"gf_id", 0}, {"name", sent}}));
  EXPECT_EQ(plot->dialogData()->text(), sent);
}

// The four rows take effType 1 (black), 7 (unknown), x (not a number) and 2 (fade in) in turn. The
// order matters: 7 is tried while the picture is hidden, to show that it keeps the state, and x is
// then seen to restore it.
TEST_F(AlertTaskingItemTest, RowsBlackThePictureOutAndFadeItIn) {
  table("sys_story", {"id", "scene", "action", "pic", "text", "nextid", "effType"},
        {{"a1", "b", "1:3:w", "n", "黑", "f2", "1"},
         {"f2", "", "", "", "仍黑", "f3", "7"},
         {"f3", "", "", "", "显", "f4", "x"},
         {"f4", "", "", "", "淡入", "0", "2"}});
  current(7);
  toGame();
  auto plot = open();
  ASSERT_TRUE(plot);
  auto box = plot->dialogs();
  EXPECT_FALSE(plot->view()->visible());
  EXPECT_TRUE(plot->backdrop()->visible());
  EXPECT_EQ(plot->backdrop()->width(), 640);
  EXPECT_EQ(plot->backdrop()->height(), 960);
  // The pictures sit in the view layer, over the black backdrop.
  EXPECT_EQ(plot->background()->parent(), plot->view()->contentPane());
  auto movie = std::dynamic_pointer_cast<MovieItem>(plot->modelLayer()->getChildAt(0));
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->x(), -64);
  EXPECT_EQ(movie->y(), -88);
  // The figure's place is checked once its picture has loaded, as loading takes some frames.
  ASSERT_TRUE(until([&] { return loaded(plot->npc()); }));
  EXPECT_EQ(plot->npc()->x(), 125);
  EXPECT_EQ(plot->npc()->y(), 310);
  EXPECT_EQ(plot->npc()->alpha(), 1);

  onward(box);  // a value without a meaning leaves both
  EXPECT_FALSE(plot->view()->visible());
  EXPECT_TRUE(plot->backdrop()->visible());
  onward(box);  // no number: 0, the picture back
  EXPECT_TRUE(plot->view()->visible());
  EXPECT_FALSE(plot->backdrop()->visible());

  onward(box);  // the fade
  EXPECT_TRUE(plot->view()->visible());
  EXPECT_TRUE(plot->backdrop()->visible());
  EXPECT_EQ(plot->view()->alpha(), 0);
  EXPECT_FALSE(box->mouseEnabled()) << "the box waits out the fade";
  EXPECT_TRUE(plot->fading());
  // The fade runs from the thread manager's frames, so the plot is registered there for as long as
  // it fades and must be gone from it afterwards.
  EXPECT_TRUE(vorn::utils::ThreadManager::contains(plot));
  // 60 frames of 20 ms make 1200 ms, past half of the fade but before its end. The 70 below bring
  // it to 2600 ms, by when it is over and the box takes taps again.
  for (int i = 0; i < 60; ++i) frame(20);
  EXPECT_GT(plot->view()->alpha(), 0.5);
  EXPECT_FALSE(box->mouseEnabled());
  for (int i = 0; i < 70; ++i) frame(20);
  EXPECT_DOUBLE_EQ(plot->view()->alpha(), 1);
  EXPECT_FALSE(plot->fading());
  EXPECT_TRUE(box->mouseEnabled());
  EXPECT_FALSE(vorn::utils::ThreadManager::contains(plot));
}

// Task 1 has no need plot, so the end of a2 leads straight to stage 3, where the plot sends the
// claim itself and does not go back to the task list. The reply then books everything in one go
// and opens the main screen.
TEST_F(AlertTaskingItemTest, TheTutorialClaimsItselfAndBooksTheClaim) {
  table("sys_goods", {"id", "name", "icon_id"}, {{"2001", "花", "g1"}});
  role()->bag()->currency()->parse({{"currency", {{{"type", 1}, {"value", 1000}}}}});
  role()->girls()->parse(json::array({{{"id", 1}}}));
  current(1);
  toStart();
  auto plot = open();
  ASSERT_TRUE(plot);
  EXPECT_EQ(rootName(), "QuickLoginUI") << "the plot opens over the start screen";
  bool notified = false;
  // Records whether the role's level tells its observers. It writes through a pointer to a local
  // of this test, so it has to be removed from the role before the test ends.
  struct Watch : vorn::utils::Observer {
    bool* flag;
    void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
      *flag = true;
    }
  };
  auto watch = std::make_shared<Watch>();
  watch->flag = &notified;
  role()->fun()->add(watch);

  onward(plot->dialogs());
  onward(plot->dialogs());
  EXPECT_EQ(plot->stage(), 3);
  EXPECT_TRUE(plot->claiming());
  EXPECT_EQ(plot->dialogs(), nullptr) << "the box goes as the claim is sent";
  EXPECT_EQ(plot->modelLayer()->numChildren(), 0);

  // One reply with every part a claim can book here: 500 cash on top of 1000, 10 gold, one flower,
  // a second girl with clothes of her own, and a job level. The clothes carry their own index, so
  // booking them into the bag would show as a second entry.
  json claim = {
      {"id", 1},
      {"state", 2},
      {"reward",
       {{"currency", {{{"type", 1}, {"value", 500}}, {{"type", 2}, {"value", 10}}}},
        {"goods", {{{"index", "9"}, {"team", 2}, {"id", 2001}, {"count", 1}}}}}},
      {"active_gf",
       {{"id", 2}, {"equip", {{{"index", "8"}, {"team", 1}, {"equip_id", 1001}, {"count", 1}}}}}},
      {"job_list", {{"state", 1}, {"job_level", {{{"type", 1}, {"level", 2}, {"list", "1"}}}}}}};
  Navigator::readDatas(Command::SHOW_TASKS_KEY, reply(claim));
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 1500);
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), 10);
  ASSERT_EQ(role()->bag()->list()->list().size(), 1u) << "the goods, not the girl's clothes";
  EXPECT_EQ(role()->bag()->list()->list()[0]->id(), 2001);
  EXPECT_EQ(role()->girls()->list().size(), 2u);
  // The 3 is the fun_key of task 1 in the table, not a value from the reply.
  EXPECT_EQ(role()->fun()->key(), 3u);
  EXPECT_FALSE(notified) << "the level is raised silently";
  ASSERT_EQ(role()->job()->list().size(), 1u);
  EXPECT_EQ(role()->job()->list()[0]->value(), 2);
  EXPECT_FALSE(role()->tasks()->contains(1));
  EXPECT_EQ(task(), nullptr);
  EXPECT_TRUE(savedTasks()->list().empty());
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(plot->parent(), nullptr);
  // The request made here had no server: its failure, arriving now, finds the plot gone.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(popupsOf<cc::vyx::velisse::item::DialogItem>(root->popupLayer()).size(), 0u);
  role()->fun()->remove(watch);
}

TEST_F(AlertTaskingItemTest, AClaimWithoutRewardBooksNothingAndALowerLevelStays) {
  role()->bag()->currency()->parse({{"currency", {{{"type", 1}, {"value", 1000}}}}});
  role()->girls()->parse(json::array({{{"id", 1}}, {{"id", 2}}}));
  // Level 5 lies above the 3 that task 1 unlocks, so booking the claim must leave it: the level
  // can rise by a claim but not fall.
  role()->fun()->setKey(5);
  // Stage 3 means both plots are over and the claim is still due, so reopening shows no row and
  // sends it again.
  current(1, 3);
  toGame();
  auto plot = open();
  EXPECT_TRUE(plot->claiming()) << "a plot at its end claims at once";
  Navigator::readDatas(Command::SHOW_TASKS_KEY,
                       reply({{"id", 1}, {"state", 2}, {"active_gf", {{"id", 2}}}}));
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 1000);
  EXPECT_TRUE(role()->bag()->list()->list().empty());
  EXPECT_EQ(role()->girls()->list().size(), 2u) << "a girl already there is not added again";
  EXPECT_EQ(role()->fun()->key(), 5u);
  EXPECT_FALSE(role()->tasks()->contains(1));
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

TEST_F(AlertTaskingItemTest, AFailedClaimOffersTheRetryLineWhoseTapSendsItAgain) {
  role()->bag()->currency()->parse({{"currency", {{{"type", 1}, {"value", 1000}}}}});
  // Stage 2 of a task without a need plot has no row to show, so the plot goes straight on to its
  // claim.
  current(1, 2);
  toGame();
  auto plot = open();
  ASSERT_TRUE(plot->claiming());
  // No server here: the claim fails on a later frame, its message shows, the retry line too.
  ASSERT_TRUE(until([&] { return plot->dialogs() != nullptr; }));
  EXPECT_FALSE(plot->claiming());
  EXPECT_FALSE(tips().empty());
  auto box = plot->dialogs();
  EXPECT_TRUE(onPopupLayer(box));
  EXPECT_EQ(plot->dialogData()->text(), "try again");
  EXPECT_EQ(plot->dialogData()->name(), "");
  EXPECT_TRUE(role()->tasks()->contains(1)) << "nothing booked";

  // The retry line behaves like any other row: one tap completes it, the next acts on it, here by
  // sending the claim again and taking the box away.
  tap(box);
  EXPECT_FALSE(plot->claiming()) << "the first tap completes the line";
  tap(box);
  EXPECT_TRUE(plot->claiming());
  EXPECT_EQ(plot->dialogs(), nullptr);
  EXPECT_EQ(box->parent(), nullptr);
  Navigator::readDatas(
      Command::SHOW_TASKS_KEY,
      reply({{"id", 1}, {"reward", {{"currency", {{{"type", 1}, {"value", 500}}}}}}}));
  // 1000 and 500 make 1500, so the reward is booked once although the claim was sent twice. The
  // checks below repeat this sum to catch a second booking, which would give 2000.
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 1500);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  // The claim's second failure notice, arriving after its reply was taken, changes nothing.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 1500);
  EXPECT_EQ(popupsOf<cc::vyx::velisse::item::DialogItem>(root->popupLayer()).size(), 0u);
  // A claim reply that comes when none was asked for is not booked.
  plot->readDatas(Command::SHOW_TASKS_KEY,
                  reply({{"id", 1}, {"reward", {{"currency", {{{"type", 1}, {"value", 500}}}}}}}));
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 1500);
}

}  // namespace
