// The job steps: what a step's reply books at once, how its sequence plays it, the buttons
// between steps, the paid retry and its tip, the streak and lost stories, and the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/jobs/AlertWorkTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/jobs/JobsFixture.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "vorn/events/CloseEvent.h"

namespace {

using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::AlertWorkingItem;
using cc::vyx::velisse::item::AlertWorkStoryItem;
using cc::vyx::velisse::item::AlertWorkTip;
using cc::vyx::velisse::item::IconItem;
using nlohmann::json;
using velisse_test::addTable;

class AlertWorkingItemTest : public velisse_test::JobsTest {
 protected:
  void SetUp() override {
    JobsTest::SetUp();
    vorn::data::DataManager::remove("ui");
    addTable("ui", {"id", "value"},
             {{"TIP", "Tip"},
              {"CHANGE_WIN", "Angel?"},
              {"CHANG_FAIL", "Used {n} of {n1} ({n})"},
              {"UNCHANGE_COUNT", "None left"}});
    vorn::data::DataManager::remove("sys_job");
    addTable(
        "sys_job",
        {"id", "name", "type", "scene", "action_id", "win3_plot", "win6_plot", "win10_plot",
         "lost_plot", "change_result", "need_cash", "need_gold", "need_ap", "need_exp",
         "tired_point"},
        {{"101", "Shop", "1", "cj22", "work1", "w3", "0", "w10", "lost", "2:1:30:2:5", "40", "",
          "1:3", "", "2"},
         {"102", "Hall", "1", "0", "", "", "", "", "", "0", "", "", "", "", ""},
         {"103", "Club", "1", "../up", "../x", "", "", "", "0", "x:1:10", "", "", "", "", ""},
         {"601", "Cup", "6", "cj23", "work6", "w3", "", "", "lost", "1:2:10", "", "", "", "", ""}});
    vorn::data::DataManager::remove("sys_story");
    addTable("sys_story", {"id", "text", "nextid"},
             {{"w3", "three", "0"}, {"w10", "ten", "0"}, {"lost", "cut", "0"}});
    // The contest an hour away: Continue and Angel go on with the job under way.
    auto categories = offers({{1, "101,102"}, {6, "601"}});
    categories["job_level"][1]["left_time"] = 3600000;
    jobs(categories);
    girls(R"([{"gf_id":1,"gf_name":"A","tired_point":5}])");
    role()->girls()->setIndex(role()->girls()->getGirl(1));
    setMoney(1, 1000);
    setMoney(2, 100);
    role()->ap()->getAp(1)->setValue(50);
    role()->job()->setGfId(1);
    role()->job()->setPos(2);
  }

  // A step's reply of job `id`, as the server sends it.
  static json stepOf(int id, bool won, int steps, int max, int rate, int streak = 0) {
    return {{"id", id},
            {"cur_job_id", id},
            {"is_win", won},
            {"win_count", streak},
            {"steps", steps},
            {"max_steps", max},
            {"finish_rate", rate},
            {"tired_point", 2},
            {"state", steps >= max ? 1 : 0}};
  }
  std::shared_ptr<AlertWorkingItem> working() const {
    return std::dynamic_pointer_cast<AlertWorkingItem>(nav()->alert());
  }
  // The reply as the transport hands it on, the steps' popup open.
  std::shared_ptr<AlertWorkingItem> step(const json& body, int cmd = Command::WORK_KEY) {
    // A card, the work entry or the contest names the job before its first step is sent.
    if (!working()) role()->job()->setId(body.value("id", 0));
    reply(cmd, body);
    return working();
  }
  void playOut(const std::shared_ptr<AlertWorkingItem>& popup) {
    for (int i = 0; i < 400 && popup->presenting(); ++i) run(16);
  }
  // A story's line: the first press shows all of it, the second goes on.
  static void onward(const std::shared_ptr<AlertWorkStoryItem>& story) {
    click(story->dialogs());
    click(story->dialogs());
  }
  template <class T>
  std::vector<std::shared_ptr<T>> onLayer() const {
    return shown<T>();
  }
};

TEST_F(AlertWorkingItemTest, AWonStepIsBookedAtOnceAndPlayedInOrder) {
  auto body = stepOf(101, true, 1, 3, 2000);
  body["reward"] = {{"currency", {{{"type", 1}, {"value", 100}}, {{"type", 2}, {"value", 3}}}}};
  auto popup = step(body);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->title()->text(), "Shop");
  // Booked before anything plays: the reward in, the cost (40 cash; energy is the server's) out.
  EXPECT_EQ(money(1), 1000 + 100 - 40);
  EXPECT_EQ(money(2), 103);
  EXPECT_EQ(role()->girls()->getCurrentGirl()->tiredPoint(), 7);
  EXPECT_EQ(popup->movieShown(), "ui/cg/work1_w.dbs");
  EXPECT_EQ(popup->progressShown(), "0/3") << "the first step counts from 0";
  EXPECT_EQ(popup->progressBar()->percent(), 0);
  EXPECT_EQ(popup->assessmentShown(), 0);
  EXPECT_FALSE(popup->continueButton()->visible());
  EXPECT_FALSE(popup->angelButton()->visible());
  EXPECT_FALSE(popup->badge()->visible());
  EXPECT_TRUE(popup->presenting());
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  ASSERT_TRUE(main);

  // The cost chips: cash at its counter, energy at its, both at y 85.
  auto chips = onLayer<IconItem>();
  ASSERT_EQ(chips.size(), 2u);
  int x0 = (stageWidth() - 640) / 2;
  EXPECT_EQ(chips[0]->x(), x0 + 20);
  EXPECT_EQ(chips[0]->y(), 85);
  EXPECT_EQ(chips[1]->x(), x0 + 420);
  EXPECT_EQ(chips[0]->alpha(), 0);

  // Presses while it plays are ignored.
  click(popup->continueButton());
  click(popup->closeButton());
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
  EXPECT_EQ(working(), popup);

  playOut(popup);
  EXPECT_TRUE(onLayer<IconItem>().empty()) << "every chip landed and left";
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_ap"}));
  EXPECT_EQ(popup->progressShown(), "1/3");
  EXPECT_EQ(popup->progressBar()->percent(), 33);
  EXPECT_EQ(popup->assessmentShown(), 20);
  EXPECT_EQ(popup->assessmentBar()->percent(), 20);
  EXPECT_EQ(popup->stamp()->alpha(), 1);
  EXPECT_EQ(popup->stamp()->scaleX(), 1);
  std::vector<std::string> heard;
  for (const auto& e : events)
    if (e.rfind("sound ", 0) == 0) heard.push_back(e.substr(6));
  EXPECT_EQ(heard, (std::vector<std::string>{"chenggong.mp3", "gundong.mp3", "gundong.mp3"}))
      << "no sound for the cost chips";
  // Between steps: Continue alone, centred; the reward bundle cleared.
  EXPECT_TRUE(popup->continueButton()->visible());
  EXPECT_EQ(popup->continueButton()->x(), (550 - 160) / 2);
  EXPECT_FALSE(popup->angelButton()->visible());
  EXPECT_EQ(role()->job()->reward()->currencys()->cash()->value(), 0);

  click(popup->continueButton());
  auto next = sent(Command::WORK_KEY);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0]["pos"], "2");
  EXPECT_EQ(next[0]["gfId"], "1");
  EXPECT_EQ(next[0]["jId"], "101");
}

TEST_F(AlertWorkingItemTest, BarsAndTheChangeTextFollowTheRate) {
  struct Case {
    int previous;  // the rate before the step (0 on a first step)
    int steps;
    int rate;
    std::string change;  // "" for none
    int shown;
  };
  const Case cases[] = {
      {0, 1, 1500, "+15%", 15}, {1500, 2, 1200, "-3%", 12},     {1500, 2, 1500, "", 15},
      {1500, 2, 1550, "", 15},  {1500, 2, 25000, "+235%", 250}, {9000, 1, 300, "+3%", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change + " at " + std::to_string(c.rate));
    role()->job()->parse({{"finish_rate", c.previous}});
    auto popup = step(stepOf(102, true, c.steps, 4, c.rate));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->assessmentShown(), c.steps == 1 ? 0 : c.previous / 100);
    bool changed = false;
    while (popup->presenting()) {
      run(16);
      changed = changed || popup->changeText()->visible();
      if (popup->changeText()->visible()) {
        EXPECT_EQ(popup->changeText()->text(), c.change);
      }
    }
    EXPECT_EQ(changed, !c.change.empty());
    EXPECT_EQ(popup->assessmentShown(), c.shown);
  }
}

TEST_F(AlertWorkingItemTest, ALostStepOffersTheRetryWhichTurnsItWon) {
  role()->job()->parse({{"reset_count", 0}});
  auto popup = step(stepOf(101, false, 1, 3, 300, 0));
  EXPECT_EQ(popup->movieShown(), "ui/cg/work1_l.dbs");
  playOut(popup);
  EXPECT_TRUE(popup->angelButton()->visible());
  EXPECT_EQ(popup->continueButton()->x(), (275 - 160) / 2.0);
  EXPECT_EQ(popup->angelButton()->x(), 275 + (275 - 160) / 2.0);

  click(popup->angelButton());
  auto tips = shown<AlertWorkTip>();
  ASSERT_EQ(tips.size(), 1u);
  auto tip = tips[0];
  EXPECT_EQ(tip->bodyText()->text(), "Angel?");
  EXPECT_EQ(tip->countText()->text(), "Used 0 of 2 ({n})");
  ASSERT_EQ(tip->chips()->chips().size(), 2u) << "30 cash and 5 gold";
  auto cash = std::dynamic_pointer_cast<IconItem>(tip->chips()->chips()[0]);
  ASSERT_TRUE(cash);
  ASSERT_TRUE(cash->text());
  EXPECT_EQ(cash->text()->text(), "-30");
  tip->remove();  // closed without OK: nothing goes out
  EXPECT_TRUE(sent(Command::CHANGE_FAIL_JOB_KEY).empty());
  click(popup->angelButton());
  tip = shown<AlertWorkTip>().at(0);
  tip->setDetail(1);
  tip->remove();
  auto asked = sent(Command::CHANGE_FAIL_JOB_KEY);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["gfId"], "1");

  int cashBefore = money(1);
  int goldBefore = money(2);
  auto retried = stepOf(101, false, 1, 3, 1000, 1);
  retried["reset_count"] = 1;
  popup = step(retried, Command::CHANGE_FAIL_JOB_KEY);
  EXPECT_TRUE(popup->retrying());
  EXPECT_TRUE(role()->job()->wined()) << "a retry is won whatever the reply says";
  EXPECT_EQ(money(1), cashBefore - 30);
  EXPECT_EQ(money(2), goldBefore - 5);
  EXPECT_EQ(popup->progressShown(), "1/3") << "the progress row stays";
  EXPECT_EQ(popup->movieShown(), "ui/cg/work1_l.dbs") << "swapped only after the slide-out";
  events.clear();
  playOut(popup);
  EXPECT_EQ(popup->movieShown(), "ui/cg/work1_w.dbs");
  EXPECT_EQ(events.front(), "tween_cash");
  EXPECT_NE(std::find(events.begin(), events.end(), "sound xingyun.mp3"), events.end());
  EXPECT_EQ(popup->movie()->x(), (550 - 492) / 2) << "slid back";
  EXPECT_EQ(popup->progressShown(), "1/3");
  EXPECT_FALSE(popup->angelButton()->visible()) << "no retry of a retry";
}

TEST_F(AlertWorkingItemTest, AngelWithNoRetryLeftShowsItsMessageAndSendsNothing) {
  struct Case {
    int job;
    int used;
  };
  for (const Case& c : {Case{101, 2}, Case{102, 0}, Case{103, 0}}) {
    SCOPED_TRACE(c.job);
    role()->job()->parse({{"reset_count", c.used}});
    auto popup = step(stepOf(c.job, false, 1, 3, 300));
    playOut(popup);
    ASSERT_TRUE(popup->angelButton()->visible());
    click(popup->angelButton());
    EXPECT_TRUE(shown<AlertWorkTip>().empty());
    auto tips = shown<AlertTip>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->bodyText()->text(), "None left");
    tips[0]->remove();
    EXPECT_TRUE(sent(Command::CHANGE_FAIL_JOB_KEY).empty());
  }
}

TEST_F(AlertWorkingItemTest, RetryCostsReadTheirPairsStrictly) {
  struct Case {
    const char* cell;
    int limit;
    std::map<int, int> price;
  };
  const Case cases[] = {
      {"2:1:30:2:5", 2, {{1, 30}, {2, 5}}},
      {"1:2:10:2:99", 1, {{2, 10}}},  // the first pair of a type
      {"3:9:10:0:5:1:-4:2", 3, {}},   // type 9, type 0, an amount below 0, an incomplete pair
      {"x:1:10", 0, {{1, 10}}},
      {"0", 0, {}},
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(AlertWorkingItem::retryLimit(c.cell), c.limit);
    auto need = AlertWorkingItem::retryNeed(c.cell);
    for (int type = 1; type <= 5; ++type) {
      auto at = c.price.find(type);
      EXPECT_EQ(need->currencys()->getCurrency(type)->value(), at == c.price.end() ? 0 : at->second)
          << type;
    }
  }
  EXPECT_EQ(AlertWorkingItem::percentOf(1, 3), 33);
  EXPECT_EQ(AlertWorkingItem::percentOf(5, 0), 0);
  EXPECT_EQ(AlertWorkingItem::percentOf(5, -2), 0);
  EXPECT_EQ(AlertWorkingItem::percentOf(7, 3), 100);
}

TEST_F(AlertWorkingItemTest, StreakAndLostStoriesByStepAndJob) {
  struct Case {
    const char* what;
    int job;
    bool won;
    int steps;
    int streak;
    int cut;
    int type;  // 0: no story
    const char* id;
  };
  const Case cases[] = {
      {"a streak of 3 before the last step", 101, true, 3, 3, 0, 2, "w3"},
      {"a streak of 10 at the last step", 101, true, 5, 10, 0, 3, "w10"},
      {"a streak with a cut at the last step", 101, true, 5, 3, 500, 8, "w3"},
      {"the contest's streak", 601, true, 5, 3, 500, 4, "w3"},
      {"a streak of 6 whose row is 0", 101, true, 3, 6, 0, 0, ""},
      {"a streak of 2", 101, true, 3, 2, 0, 0, ""},
      {"a lost last step with a cut", 101, false, 5, 0, 500, 9, "lost"},
      {"a won last step with a cut and no streak", 101, true, 5, 4, 500, 9, "lost"},
      {"the contest's cut plays nothing", 601, false, 5, 0, 500, 0, ""},
      {"a lost step with a streak count", 101, false, 3, 3, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto body = stepOf(c.job, c.won, c.steps, 5, 3000, c.streak);
    body["reduce_finish_rate"] = c.cut;
    auto popup = step(body);
    ASSERT_TRUE(popup);
    std::shared_ptr<AlertWorkStoryItem> story;
    for (int i = 0; i < 400 && popup->presenting() && !story; ++i) {
      run(16);
      story = workStory();
    }
    if (c.type == 0) {
      EXPECT_FALSE(story);
    } else {
      ASSERT_TRUE(story);
      EXPECT_EQ(role()->job()->story()->type(), c.type);
      EXPECT_EQ(role()->job()->story()->oid(), c.id);
      // Each chain's single line; a cut streak goes on into the lost chain in the same box.
      onward(story);
      if (c.type == AlertWorkStoryItem::STREAK_CUT) {
        EXPECT_FALSE(story->finished());
        EXPECT_EQ(role()->job()->story()->type(), AlertWorkStoryItem::LOST);
        EXPECT_EQ(role()->job()->story()->oid(), "lost");
        onward(story);
      }
      EXPECT_TRUE(story->finished());
    }
    EXPECT_EQ(popup->badge()->visible(), c.won && c.streak > 1);
    playOut(popup);
    if (c.steps >= 5) {
      EXPECT_EQ(nav()->current(),
                c.job == 601 ? Navigator::GAME_WORK_PLAYING : Navigator::GAME_WORK_RESULT);
      Navigator::flow(Navigator::GAME);
    }
    role()->job()->story()->setType(0);
  }
}

TEST_F(AlertWorkingItemTest, TheLastStepHandsOverWithItsRewardKept) {
  auto body = stepOf(101, false, 3, 3, 5000);
  body["reward"] = {{"currency", {{{"type", 1}, {"value", 70}}}}};
  auto popup = step(body);
  playOut(popup);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_RESULT) << "a lost last step offers no retry";
  EXPECT_EQ(role()->job()->reward()->currencys()->cash()->value(), 70);

  // The contest books the contest's reward, not the job's, and clears it between steps.
  Navigator::flow(Navigator::GAME);
  auto contest = stepOf(601, true, 1, 2, 1000);
  contest["reward"] = {{"currency", {{{"type", 1}, {"value", 500}}}}};
  contest["contest"] = {{"reward", {{"currency", {{{"type", 2}, {"value", 4}}}}}}};
  int cash = money(1);
  int gold = money(2);
  popup = step(contest);
  EXPECT_EQ(money(1), cash);
  EXPECT_EQ(money(2), gold + 4);
  playOut(popup);
  EXPECT_EQ(role()->job()->contest()->reward()->currencys()->gold()->value(), 0);
  auto last = stepOf(601, true, 2, 2, 2000);
  last["contest"] = {{"reward", {{"currency", {{{"type", 2}, {"value", 6}}}}}}};
  popup = step(last);
  EXPECT_EQ(money(2), gold + 10) << "each step's own contest reward, once";
  playOut(popup);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_PLAYING);
}

TEST_F(AlertWorkingItemTest, TirednessGrowsOnlyByTheReplysOwn) {
  auto body = stepOf(102, true, 1, 3, 100);
  auto popup = step(body);
  EXPECT_EQ(role()->girls()->getCurrentGirl()->tiredPoint(), 7);
  playOut(popup);
  body = stepOf(102, true, 2, 3, 200);
  body.erase("tired_point");
  popup = step(body);
  EXPECT_EQ(role()->girls()->getCurrentGirl()->tiredPoint(), 7)
      << "the kept value is no new tiredness";
}

TEST_F(AlertWorkingItemTest, BadRepliesAddNothingAndNeverDivide) {
  int cash = money(1);
  auto body = stepOf(102, true, 9, 0, 100);
  body["reward"] = "lots";
  body["contest"] = 5;
  auto popup = step(body);
  EXPECT_EQ(money(1), cash);
  EXPECT_EQ(popup->progressBar()->percent(), 0);
  EXPECT_EQ(popup->movieShown(), "") << "a job without a movie leaves the frame empty";
  playOut(popup);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_RESULT) << "steps past the end: the last";

  // Cells leaving their folders name nothing.
  Navigator::flow(Navigator::GAME);
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  auto scene = main->scene()->source();
  popup = step(stepOf(103, true, 1, 3, 100));
  EXPECT_EQ(main->scene()->source(), scene);
  EXPECT_EQ(popup->movieShown(), "");
}

TEST_F(AlertWorkingItemTest, AReplyWhileAStepIsShownEndsItsSequenceFirst) {
  auto popup = step(stepOf(101, true, 1, 3, 1000));
  run(16);
  ASSERT_FALSE(shown<IconItem>().empty());
  popup = step(stepOf(101, true, 2, 3, 2000));
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_ap"}))
      << "the first step's keys were sent";
  EXPECT_EQ(shown<IconItem>().size(), 2u) << "only the new step's chips";
  playOut(popup);
  EXPECT_EQ(keyNames().size(), 4u);
}

TEST_F(AlertWorkingItemTest, WhileTheContestIsDueContinueAndAngelStartIt) {
  jobs(offers({{1, "101,102"}, {6, "601"}}));
  role()->job()->parse({{"job_level",
                         {{{"id", 9}, {"type", 6}, {"list", "601"}, {"left_time", 0}},
                          {{"id", 1}, {"type", 1}, {"list", "101"}}}}});
  auto popup = step(stepOf(101, false, 1, 3, 300));
  playOut(popup);
  // Each press on the job under way (the contest's start makes the contest the job).
  for (const auto& press : {popup->continueButton(), popup->angelButton()}) {
    role()->job()->setId(101);
    role()->job()->story()->setType(0);
    click(press);
  }
  auto asked = sent(Command::WORK_KEY);
  ASSERT_EQ(asked.size(), 2u);
  for (auto& fields : asked) EXPECT_EQ(fields["jId"], "601");
  EXPECT_TRUE(shown<AlertWorkTip>().empty());
  EXPECT_EQ(role()->job()->story()->type(), 1) << "the contest's start story is pending";
}

TEST_F(AlertWorkingItemTest, TheContestTakingThePopupIsShownUnderItsName) {
  auto popup = step(stepOf(101, false, 1, 3, 300));
  playOut(popup);
  EXPECT_EQ(popup->title()->text(), "Shop");
  EXPECT_EQ(step(stepOf(601, true, 1, 5, 1000)), popup);
  EXPECT_EQ(popup->title()->text(), "Cup");
  EXPECT_EQ(popup->progressShown(), "0/5");
}

TEST_F(AlertWorkingItemTest, CloseStepsBackAndResetsTheScene) {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  auto home = main->scene()->source();
  auto popup = step(stepOf(101, true, 1, 3, 300));
  EXPECT_NE(main->scene()->source(), home) << "the job's scene";
  playOut(popup);
  click(popup->closeButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(main->scene()->source(), home);
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
}

}  // namespace
