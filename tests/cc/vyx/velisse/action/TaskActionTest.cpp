/*
 * Checks how a claimed task is presented: the chips of the current task's reward fly first, side
 * by side, and then the news of the reply's event_list come one by one, last event first. The
 * reward comes from the role's current task and the events from the reply, so currentTask must be
 * called before claim, which clears the task again right after the hand-over. Most of the tests
 * put in a news maker that logs to shown and events, so order and timing can be read without real
 * popups; the last test uses the game's own.
 */
#include "cc/vyx/velisse/action/TaskAction.h"

#include <gtest/gtest.h>

#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::action::TaskAction;
using json = nlohmann::json;

class TaskActionTest : public velisse_test::ActionTest {
 protected:
  // Times are values of elapsed. An end of -1 means the news has not finished, and popupsAtStart
  // tells whether chips were still up when it began.
  struct News {
    std::string id;
    double start = 0;
    double end = -1;
    std::size_t popupsAtStart = 0;
  };

  // The finished task as the task screen holds it while it hands the claim reply over.
  void currentTask(json reward) {
    auto task = std::make_shared<cc::vyx::velisse::data::TaskData>();
    task->parse(json{{"id", 7}, {"state", 2}, {"reward", std::move(reward)}});
    role()->tasks()->setTask(task);
  }

  // News that writes down when it started and ended, and lasts 500 ms.
  TaskAction::NewsMaker news() {
    // Called with one entry of the event list, it returns the steps that stand in for that entry's
    // popup.
    return [this](const platform::Value& entry) -> vorn::utils::opers::OperPtr {
      // The id is kept as JSON text, so the number 1 becomes "1" and an entry without an id would
      // read "null".
      std::string id = entry.toJson().value("id", json()).dump();
      using vorn::utils::opers::FunctionOper;
      std::vector<vorn::utils::opers::OperPtr> steps;
      steps.push_back(std::make_shared<FunctionOper>([this, id] {
        shown.push_back({id, elapsed, -1, popups()});
        events.push_back("news " + id);
      }));
      steps.push_back(std::make_shared<vorn::utils::opers::DelayOper>(500));
      // The last record belongs to this news only because one news ends before the next begins;
      // overlapping news would write into the wrong one.
      steps.push_back(std::make_shared<FunctionOper>([this] { shown.back().end = elapsed; }));
      return std::make_shared<vorn::utils::opers::Queue>(std::move(steps));
    };
  }

  // Hands the claim reply over as the task screen does: the current task goes right after.
  void claim(const json& reply, std::function<void()> fun = {}) {
    std::make_shared<TaskAction>(std::move(fun), news())->readDatas(10002, data(reply));
    // With the task gone at once, the action must have taken all it needs from it inside
    // readDatas.
    role()->tasks()->setTask(nullptr);
  }

  // Filled in the order in which the news really start, not the order of the event list.
  std::vector<News> shown;
};

// The second entry carries a reward of its own, which must not keep its news from being shown.
const json kEvents = {{{"id", 1}}, {{"id", 2}, {"reward", json::object()}}, {{"id", 3}}};

TEST_F(TaskActionTest, ChipsTogetherThenTheNewsLastEventFirst) {
  currentTask({{"currency", {{{"type", 1}, {"value", 100}}, {{"type", 2}, {"value", 20}}}},
               {"gf_ability_exp", {{{"type", 2}, {"add_exp", 5}}}}});
  int calls = 0;
  claim({{"event_list", kEvents}}, [&] { ++calls; });
  EXPECT_EQ(money(1), 0) << "the task screen has booked the reward already";

  // Every chip is there at once, unseen, in the middle spot.
  ASSERT_EQ(popups(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto chip = root->popupLayer()->getChildAt(i);
    EXPECT_EQ(chip->alpha(), 0);
    EXPECT_EQ(chip->x(), 230);
    EXPECT_EQ(chip->y(), 452);
  }
  // Enough for all of it: the last chip goes at about 1200 ms and three news of 500 ms follow,
  // 2700 in total.
  run(4000);
  // Side by side: each chip 200 ms after the one before, not after its end.
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  expectAround(watch->keys[0].second, 800);
  EXPECT_NEAR(watch->keys[1].second - watch->keys[0].second, 200, 50);
  EXPECT_EQ(events,
            (std::vector<std::string>{"tween_cash", "tween_gold", "news 3", "news 2", "news 1"}))
      << "no sound of its own";
  ASSERT_EQ(shown.size(), 3u);
  // The news only once the last chip, the experience one, has gone (500 + 700 ms).
  EXPECT_EQ(shown[0].popupsAtStart, 0u);
  // The third chip waits 100 + 2 * 200 = 500 ms and flies 700.
  EXPECT_GE(shown[0].start, 1200);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // Rules out the -1 of a news that never finished, which would let the next comparison pass for
    // nothing.
    ASSERT_GE(shown[i - 1].end, 0);
    EXPECT_GE(shown[i].start, shown[i - 1].end);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
  EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 0u);
}

// Experience and goods have no counter to fly to, so their chips only grow, rise and fade, and
// send no key.
TEST_F(TaskActionTest, ExperienceChipsAndCellsRiseWhereTheyStand) {
  currentTask({{"gf_ability_exp", {{{"type", 2}, {"add_exp", 5}}, {{"type", 3}, {"add_exp", 0}}}},
               {"goods", {{{"team", 2}, {"id", 5}, {"count", 1}}}}});
  claim(json::object());
  ASSERT_EQ(popups(), 2u) << "one experience chip (a gain of 0 shows none) and one cell";
  // Held here because the chips leave the layer when they end, and their last place, size and
  // alpha are checked after that.
  std::vector<platform::DisplayObjectPtr> chips = {root->popupLayer()->getChildAt(0),
                                                   root->popupLayer()->getChildAt(1)};
  run(1400);
  EXPECT_EQ(popups(), 0u);
  for (const auto& chip : chips) {
    EXPECT_EQ(chip->y(), 105);
    EXPECT_EQ(chip->alpha(), 0);
    // Grown about (300, 480) from (230, 452), then not moved sideways.
    EXPECT_DOUBLE_EQ(chip->scaleX(), 1.5);
    // The left edge stood 70 left of the centre, and 70 * 1.5 = 105, so it ends at 300 - 105.
    EXPECT_DOUBLE_EQ(chip->x(), 195);
  }
  EXPECT_TRUE(keyNames().empty());
}

TEST_F(TaskActionTest, CashAloneFliesAndEnds) {
  currentTask({{"currency", {{{"type", 1}, {"value", 100}}}}});
  int calls = 0;
  // An empty list adds no news, so the action ends with its only chip and still calls the function
  // once.
  claim({{"event_list", json::array()}}, [&] { ++calls; });
  ASSERT_EQ(popups(), 1u);
  run(50);
  EXPECT_EQ(root->popupLayer()->getChildAt(0)->alpha(), 0) << "waits 100 ms unseen";
  run(1400);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_cash"});
  expectAround(watch->keys[0].second, 800);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(TaskActionTest, WithoutACurrentTaskTheNewsStillCome) {
  // No task was set, so there are no chips and the news need not wait for any; three of 500 ms fit
  // into the 2000.
  claim({{"event_list", kEvents}});
  EXPECT_EQ(popups(), 0u);
  run(2000);
  EXPECT_EQ(events, (std::vector<std::string>{"news 3", "news 2", "news 1"}));
}

TEST_F(TaskActionTest, NothingToShowNeverStarts) {
  struct Case {
    const char* name;
    json reward;  // null: no current task
    json reply;
  };
  for (const Case& c : {
           // A null reward means that no task is set at all, which differs from a task with an
           // empty reward. The event cases cover a list of the wrong type, an empty one and one
           // without a single object.
           Case{"no task, no events", nullptr, json::object()},
           Case{"an empty reward, events not a list", json::object(), {{"event_list", 5}}},
           Case{"an empty list", json::object(), {{"event_list", json::array()}}},
           Case{"entries that are no objects", nullptr, {{"event_list", {1, "x", nullptr}}}},
           Case{"amounts of nothing", {{"currency", {{{"type", 1}, {"value", 0}}}}}, nullptr},
       }) {
    SCOPED_TRACE(c.name);
    // The claim of the case before has cleared the task, so a reward cannot carry over into a case
    // without one.
    if (!c.reward.is_null()) currentTask(c.reward);
    int calls = 0;
    claim(c.reply, [&] { ++calls; });
    EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
    EXPECT_EQ(popups(), 0u);
    run(100);
    // The completion function belongs to the end of a run, so an action that never starts does not
    // call it.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(TaskActionTest, TheGameShowsTheEventsNewsPopupsAfterTheChips) {
  // Event 1 leads to news 10 of type 1, with headlines, and event 2 to news 30 of type 3, a
  // picture alone, so the kind of popup tells which event it came from.
  velisse_test::addTable("sys_event", {"id", "news_id"}, {{"1", "10"}, {"2", "30"}});
  velisse_test::addTable("sys_news", {"id", "type", "pic1", "title1", "title2"},
                         {{"10", "1", "n1", "Headline_3", "Second_2"}, {"30", "3", "n3", "", ""}});
  currentTask({{"currency", {{{"type", 2}, {"value", 20}}}}});
  int calls = 0;
  // No news maker is passed here, so the action builds the real popups from the tables.
  std::make_shared<TaskAction>([&] {
    ++calls;
  })->readDatas(10002, data({{"event_list", {{{"id", 1}}, {{"id", 2}}}}}));
  role()->tasks()->setTask(nullptr);
  auto layer = root->popupLayer();
  // Which popups are up, bottom to top: chips, then the news of the last event, then the first's.
  auto kinds = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < layer->numChildren(); ++i) {
      auto child = layer->getChildAt(i);
      if (std::dynamic_pointer_cast<cc::vyx::velisse::item::IconItem>(child)) out.push_back("chip");
      if (std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertNews3Item>(child))
        out.push_back("picture only");
      if (std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertNews2Item>(child))
        out.push_back("headlines");
    }
    return out;
  };
  EXPECT_EQ(kinds(), std::vector<std::string>{"chip"});
  // The first news comes once the chip has gone.
  auto waiting = [&] {
    // An empty layer counts as waiting too, in case the chip leaves a frame before the first news
    // appears. The limit of 2000 ms in the loop keeps a missing news from hanging the test.
    auto now = kinds();
    return now.empty() || now == std::vector<std::string>{"chip"};
  };
  while (waiting() && elapsed < 2000) run(16);
  EXPECT_EQ(kinds(), std::vector<std::string>{"picture only"});
  expectAround(elapsed, 800);
  // 500 spinning in, 2000 held, a few frames between the steps.
  run(2900);
  // One news takes 500 + 2000 ms, so after 2900 the second is up but not yet done, and the first
  // still stands below it.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"picture only", "headlines"}));
  // 2900 + 2800 = 5700 ms, past the 5000 that both news need.
  run(2800);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 0u);
  // The news stay after the presentation, until the player taps.
  EXPECT_EQ(kinds().size(), 2u);
  // One press and release closes both popups together.
  stage->injectMouseDown(5, 5);
  stage->injectMouseUp(5, 5);
  EXPECT_TRUE(kinds().empty());
}

}  // namespace
