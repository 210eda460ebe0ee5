// The task list, the achievements wall and the achievement sequence, opened through the navigator
// over the main screen's stand-in; what the popups send is read from a local test server's log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/action/HonorAction.h"
#include "cc/vyx/velisse/data/HonorsData.h"
#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"
#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"
#include "cc/vyx/velisse/item/stories/StoryFixture.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/utils/HonorOper.h"
#include "cc/vyx/velisse/utils/HonorStoryOper.h"
#include "platform/core/JsonObject.h"
#include "platform/display/GlowFilter.h"
#include "support/TestServer.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::action::HonorAction;
using cc::vyx::velisse::item::AlertHonorItem;
using cc::vyx::velisse::item::AlertHonorRewardTip;
using cc::vyx::velisse::item::AlertHonorStoryItem;
using cc::vyx::velisse::item::AlertTaskItem;
using cc::vyx::velisse::item::HonorItem;
using cc::vyx::velisse::item::TaskItem;
using nlohmann::json;

// The popups' readDatas() takes its body as a platform::Value, so the JSON is moved into a shared
// JsonObject that the Value then holds.
platform::Value value(json reply) {
  return platform::Value(std::make_shared<platform::JsonObject>(std::move(reply)));
}

// Pairs the story fixture with a local HTTP server, so a test can drive a popup from both ends:
// replies are handed straight to readDatas(), and what the popup sent is read back through sent().
class TasksTest : public velisse_test::StoryFixture {
 protected:
  // The server has to be running before Common::server can take its address, and the tables have
  // to stand before a popup reads them.
  void SetUp() override {
    StoryFixture::SetUp();
    ASSERT_TRUE(server_.running());
    Common::server = server_.url("/");
    // Created here and disposed in TearDown(), so no test works with the Command instance of the
    // one before.
    Command::getInstance();
    table("ui", {"id", "value"},
          {{"TIP", "Tip"}, {"TASK_TIP1", "tap a task"}, {"HONOR_FINISH", "won {name}!"}});
    table("error", {"id", "value"}, {{"2", "network down"}, {"4", "task missing"}});
    // The rows differ in what a claim touches: 2 pays gold, 3 pays cash, two energies and goods,
    // and 4 and 5 pay nothing. The fun_key is the level a claim lifts the player to, and 4 has
    // none.
    table("sys_task",
          {"id", "name", "fun_key", "reward_gold", "reward_cash", "reward_ap", "reward_goods",
           "start_plot", "need_plot"},
          {{"1", "教程", "2", "", "", "", "", "", ""},
           {"2", "二", "0", "100", "", "", "", "", ""},
           {"3", "三", "11", "", "5", "2:2,3:5", "2:3001:2", "", ""},
           {"4", "四", "", "", "", "", "", "", ""},
           {"5", "五", "12", "", "", "", "", "", ""}});
    table("sys_goods", {"id", "name", "icon_id"}, {{"3001", "花", "g1"}});
    table("sys_news", {"id", "type", "pic1", "title1", "title2"},
          {{"9", "1", "n", "头条_1", "次条_2"}});
    // At least one girl is needed, because the task list is requested for a girl and sendList()
    // sends nothing without one. Her level 3 in ability type 3 is what the achievement tests
    // measure against.
    girl(1, 3);
  }
  void TearDown() override {
    // Requests still in flight are let finish before Command goes, so no reply arrives after the
    // objects that handle it are gone.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::dispose();
    StoryFixture::TearDown();
  }

  // Adds a girl whose one ability is type 3, charm, at the given level. The inner braces make an
  // array holding one object, the shape the ability list has in a reply.
  static void girl(int id, int charm) {
    auto g = std::make_shared<cc::vyx::velisse::data::GirlData>();
    g->parse(json{{"id", id}, {"ability", {{{"type", 3}, {"level", charm}}}}});
    role()->girls()->addGirl(g);
  }
  // The fields of every command sent so far with that show id.
  std::vector<std::map<std::string, std::string>> sent(int cmd) {
    // Frames run until nothing is in flight, so a request just started is in the log before it is
    // read. The wait also moves popups and actions on, so state that must be seen before any frame
    // passes has to be checked before calling this.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server_.requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      // The id is compared as text. A request without a showId gets an empty one from operator[]
      // and so matches no command.
      if (fields["showId"] == std::to_string(cmd)) out.push_back(fields);
    }
    return out;
  }
  // Goes to the main screen first, since the list opens over it. The result is null when the popup
  // on top is of another type, which is why the tests assert it before use.
  std::shared_ptr<AlertTaskItem> openList() {
    toGame();
    Navigator::flow(Navigator::GAME_TASK);
    return std::dynamic_pointer_cast<AlertTaskItem>(nav()->alert());
  }
  static json task(int id, int state) { return {{"id", id}, {"state", state}}; }
  // The current amount of one currency; the tests use type 1 as cash and type 2 as gold.
  static std::int32_t money(std::int32_t type) {
    return role()->bag()->currency()->getCurrency(type)->value();
  }

  // As a member it is destroyed after TearDown() has returned, so it can still answer the requests
  // waited for there.
  testsupport::TestServer server_;
};

// Feeds several lists to the same open popup, so it also shows that a new reply replaces the rows
// of the last one instead of adding to them.
TEST_F(TasksTest, RowsFillPagesOfThreeAndATaskWithoutARowIsToldOnce) {
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(sent(Command::TASK_KEY).size(), 1u);
  EXPECT_EQ(sent(Command::TASK_KEY)[0]["gfId"], "1");
  EXPECT_TRUE(list->rows().empty()) << "no rows until the list arrives";

  // ids go into the reply, shown are the rows expected in order, and boxes is the number of tips
  // that may appear.
  struct Case {
    std::vector<int> ids;
    std::vector<int> shown;
    int pages;
    std::size_t boxes;
  };
  // 77 and 88 have no row in sys_task: both are dropped and share one tip. 0 and -3 are dropped
  // without a tip. Four rows need a second page, while an empty list has 0 pages, not 1.
  for (const Case& c :
       {Case{{2, 3, 4}, {2, 3, 4}, 1, 0}, Case{{2, 3, 4, 5}, {2, 3, 4, 5}, 2, 0},
        Case{{2, 77, 3, 4, 88}, {2, 3, 4}, 1, 1}, Case{{}, {}, 0, 0}, Case{{0, -3}, {}, 0, 0}}) {
    // Tips left by the last case are taken away, so the count below belongs to this case alone.
    for (const auto& tip : tips()) tip->remove();
    json entries = json::array();
    for (int id : c.ids) entries.push_back(task(id, 1));
    list->readDatas(Command::TASK_KEY, value({{"list", entries}}));
    ASSERT_EQ(list->rows().size(), c.shown.size());
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
      const auto& row = list->rows()[k];
      EXPECT_EQ(row->task()->id(), c.shown[k]);
      // The integer division gives the page and the remainder the place on it: row 2 stands at x
      // 0, y 269, and row 3 starts the second page at x 450, y 5.
      EXPECT_EQ(row->x(), 450.0 * double(k / 3));
      EXPECT_EQ(row->y(), 5 + 132.0 * double(k % 3));
    }
    EXPECT_EQ(list->slider()->count(), c.pages);
    EXPECT_EQ(list->dots()->count(), c.pages);
    EXPECT_EQ(tips().size(), c.boxes) << "one box however many are missing";
    if (c.boxes) {
      EXPECT_EQ(cc::vyx::velisse::item::AlertTip::textOf(tips()[0]->data(), "text"),
                "task missing");
    }
  }
}

// Covers how a task's state and its plot stage together choose both the picture and what a tap
// does.
TEST_F(TasksTest, TheStatePictureAndTheTapFollowStateAndPlotStage) {
  struct Case {
    int state;
    int tstate;
    const char* picture;
  };
  // For state 0 the plot stage must reach 2 before the task shows as finished. For state 1 a stage
  // of 0 still offers the task, and 1 or 2 shows it as unfinished. The cases with states 2 and 3
  // fall back to the offer picture.
  for (const Case& c :
       {Case{0, 2, TaskItem::FINISHED}, Case{0, 1, TaskItem::GET}, Case{0, 0, TaskItem::GET},
        Case{1, 0, TaskItem::GET}, Case{1, 1, TaskItem::UNFINISHED},
        Case{1, 2, TaskItem::UNFINISHED}, Case{2, 2, TaskItem::GET}, Case{3, 1, TaskItem::GET}}) {
    cc::vyx::velisse::data::TaskData t;
    t.parse(json{{"id", 2}, {"state", c.state}});
    t.setTstate(c.tstate);
    EXPECT_EQ(TaskItem::statePicture(t), c.picture) << c.state << " " << c.tstate;
  }

  // Chips from the row in the fixed order: currencies, energies, then goods.
  auto chips = TaskItem::rewardChips(3);
  std::vector<std::pair<std::string, int>> seen;
  for (const auto& chip : chips) seen.emplace_back(chip.icon, chip.value);
  // Cash "5" gives the first chip. Energy "2:2,3:5" splits into type 2 worth 2 and type 3 worth 5,
  // the type choosing the icon. The goods cell names 3001, whose icon g1 comes from sys_goods.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"ui/icon/c_1.png", 5},
                                                            {"ui/icon/ap_2.png", 2},
                                                            {"ui/icon/ap_3.png", 5},
                                                            {"ui/icon/g1.png", 2}}));
  EXPECT_TRUE(TaskItem::rewardChips(4).empty());

  auto list = openList();
  ASSERT_TRUE(list);
  list->readDatas(Command::TASK_KEY, value({{"list", {task(2, 0), task(4, 0)}}}));
  // Stage 2 with state 0 is the finished case from the table above, so the tap below claims. Task
  // 4 keeps the stage it was parsed with and takes the other path.
  role()->tasks()->getTask(2)->setTstate(2);
  // A claiming tap makes the task the current one and sends its id; the reply is later booked
  // against that current task.
  AlertTaskItem::tapped(role()->tasks()->getTask(2));
  EXPECT_EQ(role()->tasks()->task()->id(), 2);
  ASSERT_EQ(sent(Command::SHOW_TASKS_KEY).size(), 1u);
  EXPECT_EQ(sent(Command::SHOW_TASKS_KEY)[0]["tId"], "2");
  EXPECT_EQ(nav()->alert(), list) << "a claim keeps the list open";

  // A task whose need plot is not reached opens its plot, which, having none, steps back to a
  // new list.
  AlertTaskItem::tapped(role()->tasks()->getTask(4));
  // Still the one claim from task 2: opening a plot sends none.
  EXPECT_EQ(sent(Command::SHOW_TASKS_KEY).size(), 1u);
  // The new popup has the same class name as the old, so the name alone could not tell them apart;
  // the lost parent shows that the first list was taken off.
  EXPECT_EQ(list->parent(), nullptr) << "the plot replaced the list";
  EXPECT_EQ(popupName(), "AlertTaskItem");
}

// Follows one claim reply through everything it changes: currency, bag, girls, level, job, task
// list and saved file. It then repeats claims to pin down how the level moves.
TEST_F(TasksTest, AClaimBooksWhatTheTaskGrantsAndAsksForTheListAgain) {
  auto list = openList();
  ASSERT_TRUE(list);
  // Starts one below task 3's fun_key of 11, so the rise can be seen.
  role()->fun()->setKey(10);
  list->readDatas(Command::TASK_KEY, value({{"list", {task(3, 0), task(2, 1)}}}));
  role()->tasks()->getTask(3)->setTstate(2);
  // Stands in for the tap: the current task is set without sending a claim, and the reply is then
  // handed over directly.
  role()->tasks()->setTask(role()->tasks()->getTask(3));
  auto cashBefore = money(1);
  // The amounts booked come from this reply. The new girl's pieces travel in active_gf, apart from
  // the reward, and an empty event_list has to be accepted.
  json reply = {{"id", 3},
                {"state", 2},
                {"reward",
                 {{"currency", {{{"type", 1}, {"value", 5}}}},
                  {"goods", {{{"team", 2}, {"id", 3001}, {"index", 40}, {"count", 2}}}}}},
                {"active_gf",
                 {{"id", 2},
                  {"name", "新"},
                  {"equip", {{{"team", 1}, {"id", 1}, {"index", 41}, {"count", 1}}}}}},
                {"job_list", {{"pos", 4}}},
                {"event_list", json::array()}};
  list->readDatas(Command::SHOW_TASKS_KEY, value(reply));
  EXPECT_EQ(money(1), cashBefore + 5);
  // Bag entries are found by their index, given as text, within a team; 40 and 2 are the values
  // from the reply's goods entry.
  ASSERT_TRUE(role()->bag()->getPropIndex("40", 2));
  EXPECT_EQ(role()->bag()->getPropIndex("40", 2)->count(), 2);
  ASSERT_TRUE(role()->girls()->getGirl(2)) << "the girl joins";
  EXPECT_TRUE(role()->bag()->getPropIndex("41", 1)) << "with her pieces";
  EXPECT_EQ(role()->fun()->key(), 11u);
  EXPECT_EQ(role()->job()->pos(), 4);
  EXPECT_FALSE(role()->tasks()->contains(3));
  EXPECT_EQ(role()->tasks()->task(), nullptr);
  // Of the two tasks listed, task 2 is the one left.
  EXPECT_EQ(savedTasks()->list().size(), 1u) << "the role file lost the task";
  // Checked ahead of sent(), whose frames could carry the presentation further.
  EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 1u) << "the reward presentation";
  EXPECT_EQ(sent(Command::TASK_KEY).size(), 2u) << "the list is asked for again";

  // Her pieces again for a girl already there; the level only rises.
  list->readDatas(Command::TASK_KEY, value({{"list", {task(5, 0), task(4, 0)}}}));
  // before is the level set ahead of the claim and after the level expected once it is booked.
  struct Case {
    int id;
    std::uint32_t before;
    std::uint32_t after;
  };
  // Task 5 lifts 11 to 12, and task 4, without a fun_key, leaves 12 alone. The largest unsigned
  // value must not drop to 12, as it would if the level were compared as signed, where it reads as
  // -1.
  for (const Case& c : {Case{5, 11, 12}, Case{4, 12, 12}, Case{5, 0xFFFFFFFF, 0xFFFFFFFF}}) {
    role()->fun()->setKey(c.before);
    // A claim removes its task from the list, so the entry has to be put back before it can be
    // claimed again.
    list->readDatas(Command::TASK_KEY, value({{"list", {task(c.id, 0)}}}));
    role()->tasks()->setTask(role()->tasks()->getTask(c.id));
    list->readDatas(
        Command::SHOW_TASKS_KEY,
        value({{"id", c.id},
               {"state", 2},
               {"active_gf",
                {{"id", 2}, {"equip", {{{"team", 1}, {"id", 1}, {"index", 42}, {"count", 1}}}}}}}));
    EXPECT_EQ(role()->fun()->key(), c.after) << c.id << " from " << c.before;
  }
  // The reply names girl 2 a second time, yet she is not added twice; her new piece, index 42,
  // still goes to the bag.
  EXPECT_EQ(role()->girls()->list().size(), 2u);
  EXPECT_TRUE(role()->bag()->getPropIndex("42", 1));

  // Without girls no list is asked for.
  auto asked = sent(Command::TASK_KEY).size();
  // Disposing the user data leaves a role with no girls.
  cc::vyx::velisse::data::UserData::getInstance()->dispose();
  AlertTaskItem::sendList();
  EXPECT_EQ(sent(Command::TASK_KEY).size(), asked);
}

// Adds the achievements table and icons to the task fixture. Its tests cover the wall, the panel
// beside the tiles and the sequence that plays granted achievements.
class HonorsTest : public TasksTest {
 protected:
  void SetUp() override {
    TasksTest::SetUp();
    // 1 and 2 on page 1 (2 sorted first), 3 on page 3; 4 on page 0 is no page's.
    table(
        "sys_achievement",
        {"id", "sys_type", "page", "sort", "name", "iconId", "star", "need_achieve", "need_desc",
         "op_type", "steps", "con_value", "need_ability", "reward_gold", "reward_exp",
         "active_events", "start_plot", "state", "max_finish_times"},
        {{"1", "2", "1", "5", "甲", "h1", "2", "2:3,77:1", "打工", "1", "5", "0", "3:5", "50",
          "3:20", "x:9", "", "", ""},
         {"2", "4", "1", "1", "乙", "h2", "1", "0", "排名", "3", "1", "10", "", "", "", "x:9", "",
          "2", "1"},
         {"3", "1", "3", "1", "丙", "../h3", "0", "", "0", "", "0", "0", "", "", "", "", "", "",
          ""},
         {"4", "1", "0", "1", "丁", "h4", "0", "", "", "", "0", "0", "", "", "", "", "", "", ""}});
    picture("ui/icon/h1.png", 100, 100);
    picture("ui/icon/h2.png", 100, 100);
    // Done after the table is set, because the role made earlier in the set-up did not know these
    // achievements.
    rebuildRole();
  }
  // Drops all user data and starts again with an account and one girl. A test that changes
  // sys_achievement calls this afterwards so that the new rows count.
  static void rebuildRole() {
    cc::vyx::velisse::data::UserData::getInstance()->dispose();
    cc::vyx::velisse::data::UserData::getInstance()->setAcct("tester");
    girl(1, 3);
  }
  std::shared_ptr<AlertHonorItem> openWall() {
    toGame();
    Navigator::flow(Navigator::GAME_HONOR);
    return std::dynamic_pointer_cast<AlertHonorItem>(nav()->alert());
  }
  // Flattens each panel item to "section line.column text number sheet", so a whole panel compares
  // as a list of strings. Empty fields keep their separators, which is why a title ends in two
  // blanks.
  static std::vector<std::string> lines(const std::vector<AlertHonorItem::PanelItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
      out.push_back(i.section + " " + std::to_string(i.line) + "." + std::to_string(i.column) +
                    " " + i.text + " " + i.number + " " + i.sheet);
    return out;
  }
};

// Checks the tiles' order, places and filters, then the panel for a finished and for an unfinished
// achievement.
TEST_F(HonorsTest, TheWallPlacesTilesByPageAndSortAndSelectsTheFirst) {
  // As the login's achievement list tells it: 2 granted once, 1 under way from no step (the
  // table's goal is only its starting progress).
  role()->honors()->parse(json{{"list",
                                {{{"id", 2}, {"state", 2}, {"max_finish_times", 1}, {"count", 1}},
                                 {{"id", 1}, {"steps", 0}}}}});
  auto wall = openWall();
  ASSERT_TRUE(wall);
  // The highest page in the table sets the count, so page 2 counts though it has no tile.
  EXPECT_EQ(wall->slider()->count(), 3) << "the last achievement's page";
  ASSERT_EQ(wall->tiles().size(), 3u) << "page 0 belongs to none";
  EXPECT_EQ(wall->tiles()[0]->honor()->id(), 2);
  EXPECT_EQ(wall->tiles()[1]->honor()->id(), 1);
  EXPECT_EQ(wall->tiles()[1]->x(), 164);
  // The first tile of page 3 stands two page widths of 500 from the start.
  EXPECT_EQ(wall->tiles()[2]->x(), 1000) << "page 3";
  EXPECT_EQ(wall->selected(), wall->tiles()[0]);
  // The selection glow sits on the tile itself and the grey of an unfinished achievement on its
  // icon, so the two never replace one another.
  auto glow = wall->tiles()[0]->filters();
  ASSERT_EQ(glow.size(), 1u);
  auto filter = std::dynamic_pointer_cast<platform::GlowFilter>(glow[0]);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->color(), 0xFFD500u);
  EXPECT_TRUE(filter->inner());
  EXPECT_EQ(filter->blurX(), 20);
  EXPECT_TRUE(wall->tiles()[1]->filters().empty());
  EXPECT_TRUE(wall->tiles()[0]->icon()->filters().empty()) << "2 is finished: in colour";
  EXPECT_EQ(wall->tiles()[1]->icon()->filters().size(), 1u) << "1 is not: grey";
  EXPECT_EQ(HonorItem::iconPath(*wall->tiles()[2]->honor()), "") << "a cell leaving its folder";

  // 2 is finished: its goal at the value, in the met sheet, and the news link.
  EXPECT_EQ(lines(wall->panel()),
            (std::vector<std::string>{"title 0.0 乙  ", "goal 1.0 排名 (10) num2",
                                      "news 2.0 （点击查看）  "}));
  // Three lines, title, goal and news, at 50 each: 620 in all.
  EXPECT_EQ(wall->height(), 410 + 50 * 3 + 10 + 50);
  ASSERT_TRUE(wall->newsLink());
  wall->openNews();
  auto news = popupsOf<cc::vyx::velisse::item::AlertNews2Item>(root->popupLayer());
  EXPECT_EQ(news.size(), 1u);

  // 1: the required achievement short of its count, an unknown one skipped, the steps short,
  // charm 5 wanted of a girl at 3, gold and charm experience; no link.
  wall->select(wall->tiles()[1]);
  EXPECT_EQ(wall->selected(), wall->tiles()[1]);
  EXPECT_TRUE(wall->tiles()[0]->filters().empty());
  EXPECT_EQ(lines(wall->panel()),
            (std::vector<std::string>{"title 0.0 甲  ", "need 1.0 乙 (1/3) num3",
                                      "goal 2.0 打工 (0/5) num3", "ability 3.0 5 (3) num3",
                                      "reward 4.0 ui/{lang}item/reward_t.png 50 num",
                                      "reward 4.1 ui/item/exp_t.png +20 num1"}));
  // Six items but five lines, as the rewards stand side by side, which gives 720.
  EXPECT_EQ(wall->height(), 410 + 50 * 5 + 10 + 50);
  // The row has the same active_events as achievement 2; the link is held back because this one is
  // not finished.
  EXPECT_FALSE(wall->newsLink());
  auto height = wall->height();
  wall->select(wall->tiles()[1]);
  EXPECT_EQ(wall->height(), height) << "the selected tile again changes nothing";
}

// Once an achievement is finished, its needs and goal are shown as full whatever the counters say:
// 2 was never won here, yet reads 3/3, and a single step reads 5/5.
TEST_F(HonorsTest, AFinishedAchievementShowsItsNeedsMet) {
  rebuildRole();
  role()->honors()->parse(json{
      {"list", {{{"id", 1}, {"state", 2}, {"max_finish_times", 1}, {"steps", 1}, {"count", 1}}}}});
  auto honor = role()->honors()->getHonor(1);
  ASSERT_TRUE(honor->finished());
  auto items = AlertHonorItem::panelItems(*honor);
  EXPECT_EQ(lines(items),
            (std::vector<std::string>{
                "title 0.0 甲  ", "need 1.0 乙 (3/3) num2", "goal 2.0 打工 (5/5) num2",
                "ability 3.0 5 (3) num3", "reward 4.0 ui/{lang}item/reward_t.png 50 num",
                "reward 4.1 ui/item/exp_t.png +20 num1", "news 5.0 （点击查看）  "}))
      << "abilities still against the girl's levels";
}

// Runs the whole sequence for a reply of three entries, watching frame by frame which popups and
// bands come up and when the gold arrives.
TEST_F(HonorsTest, TheSequencePlaysGrantedEntriesLastFirstAndPaysAsEachStarts) {
  // With no story rows at all, a story that opens has nothing to play, so the sequence moves on
  // without a tap.
  table("sys_story",
        {"id", "scene", "sound", "action", "pic", "action_pic", "active_gf", "obj", "text",
         "nextid", "function", "effType"},
        {});
  toGame();
  Navigator::flow(Navigator::GAME_HONOR);
  auto wall = nav()->alert();
  ASSERT_TRUE(wall);
  auto goldBefore = money(2);
  // Entry 3 has state 1 and is not granted, so its 9 gold must not be paid. Entry 2 is granted but
  // carries no reward.
  json reply = {
      {"list",
       {{{"id", 1}, {"state", 2}, {"reward", {{"currency", {{{"type", 2}, {"value", 50}}}}}}},
        {{"id", 3}, {"state", 1}, {"reward", {{"currency", {{{"type", 2}, {"value", 9}}}}}}},
        {{"id", 2}, {"state", 2}}}}};
  auto action = std::make_shared<HonorAction>();
  action->readDatas(0, value(reply));
  ASSERT_TRUE(action->queue());
  EXPECT_EQ(money(2), goldBefore) << "nothing paid before an oper starts";

  // Entry 2 first: its story opens over the wall and, having no rows, is finished at once.
  std::vector<std::string> bands;
  bool sawStory = false;
  ASSERT_TRUE(until([&] {
    if (std::dynamic_pointer_cast<AlertHonorStoryItem>(nav()->alert())) sawStory = true;
    if (auto band = nav()->band())
      if (band->visible()) {
        auto text = cc::vyx::velisse::item::AlertTip::textOf(band->data(), "text");
        // A band stays up for many frames, so its text is noted when it differs from the last one
        // noted.
        if (bands.empty() || bands.back() != text) bands.push_back(text);
      }
    return cc::vyx::velisse::action::Action::runningCount() == 0;
  }));
  EXPECT_TRUE(sawStory);
  // The last granted entry of the reply comes first. The {name} in HONOR_FINISH is filled with the
  // achievement's name in quotes.
  EXPECT_EQ(bands, (std::vector<std::string>{"won \"乙\"!", "won \"甲\"!"}));
  // The wall is one that a back step builds anew, not one kept hidden.
  EXPECT_TRUE(std::dynamic_pointer_cast<AlertHonorItem>(nav()->alert()))
      << "each story stepped back to the wall, not to "
      << (nav()->alert() ? nav()->alert()->className() : "none");
  EXPECT_EQ(money(2), goldBefore + 50) << "only the granted entry with a reward pays";
  auto rewardTips = popupsOf<AlertHonorRewardTip>(root->popupLayer());
  ASSERT_EQ(rewardTips.size(), 1u) << "the tip stays until closed";
  EXPECT_EQ(rewardTips[0]->height(), AlertHonorRewardTip::heightFor(1));
  EXPECT_EQ(rewardTips[0]->tile()->honor()->id(), 1);
  // Achievement 1's row promises charm experience, but the reply's reward holds only gold, and
  // charm still reads 3.
  EXPECT_EQ(role()->girls()->getGirl(1)->ability()->getAbilityData(3)->value(), 3);
}

// Runs the story step on its own, outside a queue, calling execute() and run() by hand to see when
// it reports its end.
TEST_F(HonorsTest, TheStoryStepEndsOnAnyOtherPopupAndIsSkippedWithNone) {
  toGame();
  // No popup open: nothing to stack the story over.
  auto alone = std::make_shared<cc::vyx::velisse::utils::HonorStoryOper>(2, 1);
  alone->execute();
  alone->run(16);
  EXPECT_EQ(alone->step(), vorn::utils::opers::Oper::END);
  EXPECT_EQ(popupName(), "");

  table("sys_story",
        {"id", "scene", "sound", "action", "pic", "action_pic", "active_gf", "obj", "text",
         "nextid", "function", "effType"},
        {line("s1", "一", "0")});
  // Achievement 1 now starts at story s1, which has a line to show, so the step stays in RUN where
  // the story without rows ended at once.
  table("sys_achievement", {"id", "name", "start_plot", "page"}, {{"1", "甲", "s1", "1"}});
  rebuildRole();
  Navigator::flow(Navigator::GAME_HONOR);
  auto oper = std::make_shared<cc::vyx::velisse::utils::HonorStoryOper>(2, 1);
  oper->execute();
  ASSERT_TRUE(oper->popup());
  // The step was made with type 2 and achievement 1; the story id comes from that row's
  // start_plot.
  EXPECT_EQ(role()->honors()->story()->oid(), "s1");
  EXPECT_EQ(role()->honors()->story()->type(), 2);
  oper->run(16);
  EXPECT_EQ(oper->step(), vorn::utils::opers::Oper::RUN) << "the story plays";
  // Something else replaced the story: the step ends and steps back from nothing.
  Navigator::flow(Navigator::GAME_TASK);
  oper->run(16);
  EXPECT_EQ(oper->step(), vorn::utils::opers::Oper::END);
  // The task list is still on top, so the ending step did not take a popup that was not its own.
  EXPECT_EQ(popupName(), "AlertTaskItem");
}

TEST_F(HonorsTest, BadRepliesPlayNothing) {
  toGame();
  // In turn: a list that is text, a reply without a list, and a list whose members are an entry
  // with state 0, a number and null. None leaves an entry to play, so no action starts.
  for (json reply : {json{{"list", "no"}}, json{{"achieve", json::array()}},
                     json{{"list", {{{"id", 1}, {"state", 0}}, 5, nullptr}}}}) {
    auto action = std::make_shared<HonorAction>();
    action->readDatas(0, value(reply));
    EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 0u) << reply.dump();
  }
  // An entry with a non-list event_list and an unknown id still plays its band and ends.
  auto action = std::make_shared<HonorAction>();
  // State 2 alone makes the entry count as granted; the missing table row and the number in place
  // of the event list do not stop it from playing through.
  action->readDatas(0, value({{"list", {{{"id", 999}, {"state", 2}, {"event_list", 3}}}}}));
  EXPECT_TRUE(until([] { return cc::vyx::velisse::action::Action::runningCount() == 0; }));
}

}  // namespace
