// The job result: the rows it shows from the job record, the multipliers, the experience bar,
// the items, the star story and news, the end (achievements, the job list) and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"
#include "cc/vyx/velisse/item/jobs/ResultFixture.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "cc/vyx/velisse/utils/WorkStoryOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace {

using cc::vyx::velisse::item::AlertWorkResultItem;
using nlohmann::json;
using velisse_test::addTable;
using vorn::utils::opers::OperPtr;

class AlertWorkResultItemTest : public velisse_test::ResultTest {
 protected:
  std::shared_ptr<AlertWorkResultItem> result() const {
    return std::dynamic_pointer_cast<AlertWorkResultItem>(nav()->alert());
  }
  std::shared_ptr<AlertWorkResultItem> open(int id, const json& extra) {
    ended(id, extra);
    Navigator::flow(Navigator::GAME_WORK_RESULT);
    return result();
  }
  static std::string textOf(const std::shared_ptr<cc::vyx::velisse::item::IconStateItem>& row) {
    return row && row->number() ? row->number()->value().value_or("") : "";
  }
  // Plays to the end, reading every story through.
  void playOut(const std::shared_ptr<AlertWorkResultItem>& popup) {
    readStories([popup] { return popup->presenting(); });
  }
  // Every operation of the popup's sequence, depth first.
  static void walk(const OperPtr& op, const std::function<void(const OperPtr&)>& visit) {
    visit(op);
    if (auto q = std::dynamic_pointer_cast<vorn::utils::opers::Queue>(op))
      for (const auto& child : q->children()) walk(child, visit);
  }
  std::vector<int> barTweens(const std::shared_ptr<AlertWorkResultItem>& popup) const {
    std::vector<int> out;
    walk(popup->queue(), [&](const OperPtr& op) {
      auto t = std::dynamic_pointer_cast<vorn::utils::opers::TweenOper>(op);
      if (t && t->target().toObject() == popup->expBar())
        out.push_back(static_cast<int>(t->duration() * 1000 + 0.5));
    });
    return out;
  }
  static json currencies(std::vector<std::pair<int, int>> amounts) {
    json list = json::array();
    for (auto [type, value] : amounts) list.push_back({{"type", type}, {"value", value}});
    return list;
  }
};

TEST_F(AlertWorkResultItemTest, AJobsRowsFollowItsRecordAndBookNothingButExperience) {
  setMoney(1, 1000);
  setMoney(2, 50);
  auto popup = open(201, {{"star", 2},
                          {"reduce_finish_rate", 1200},
                          {"new_rank", {{"rank", 3}, {"score", 100}}},
                          {"reward", {{"currency", currencies({{1, 260}, {2, 13}, {5, 0}})}}}});
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->title()->text(), "Ad");
  EXPECT_EQ(popup->picture()->icon(), "ui/map/job201.jpg");
  EXPECT_EQ(popup->multiplier(), 130);
  // Assessment and stars, the placing and its figure, cash and gold: five rows, 50 apart.
  ASSERT_EQ(popup->rows().size(), 5u);
  for (std::size_t i = 0; i < popup->rows().size(); ++i) {
    EXPECT_FALSE(popup->rows()[i]->visible()) << "rows start hidden";
    EXPECT_EQ(popup->rows()[i]->y(), AlertWorkResultItem::ROWS_Y + 50.0 * i);
  }
  EXPECT_EQ(popup->height(), AlertWorkResultItem::heightFor(5, false));
  EXPECT_EQ(textOf(popup->rankRow()), "3");
  EXPECT_EQ(textOf(popup->figureRow()), "2000") << "100 times the line's only factor, 20";
  EXPECT_EQ(popup->figureRow()->typePath(), "ui/{lang}item/pop_t.png");
  ASSERT_EQ(popup->rewardRows().size(), 2u);
  EXPECT_EQ(textOf(popup->rewardRows()[0]), "200 x130%");
  EXPECT_EQ(textOf(popup->rewardRows()[1]), "10 x130%");
  EXPECT_EQ(popup->rewardRows()[0]->iconPath(), "ui/icon/c_1.png");

  std::vector<std::int32_t> counted;
  for (int i = 0; i < 600 && popup->presenting(); ++i) {
    run(16);
    if (popup->assessmentNumber() && popup->assessmentNumber()->parent())
      counted.push_back(popup->assessmentNumber()->value());
  }
  EXPECT_FALSE(popup->presenting()) << "no story for two stars (its cell is 0), no news";
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.back(), 75) << "(8750 - 1200) / 100";
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end())) << "it counts up";
  EXPECT_FALSE(popup->assessmentNumber()->parent()) << "removed once counted";
  EXPECT_EQ(popup->stars().size(), 2u);
  for (const auto& star : popup->stars()) {
    EXPECT_EQ(star->scaleX(), 1);
    EXPECT_EQ(star->alpha(), 1);
  }
  EXPECT_EQ(textOf(popup->rewardRows()[0]), "260");
  EXPECT_EQ(textOf(popup->rewardRows()[1]), "13");
  EXPECT_EQ(popup->rewardRows()[0]->scaleX(), 1);
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  EXPECT_EQ(money(1), 1000) << "the steps booked the reward";
  EXPECT_EQ(money(2), 50);
  EXPECT_EQ(std::count(events.begin(), events.end(), "sound jinbi.mp3"), 2) << "one per star";
}

TEST_F(AlertWorkResultItemTest, MultipliersAssessmentsAndRowTextsFollowTheirRules) {
  struct Star {
    int stars, multiplier;
  };
  for (auto c : std::vector<Star>{
           {0, 100}, {1, 100}, {2, 130}, {3, 160}, {4, 200}, {5, 300}, {6, 100}, {-1, 100}})
    EXPECT_EQ(AlertWorkResultItem::starMultiplier(c.stars), c.multiplier) << c.stars;
  struct Place {
    int place, multiplier;
  };
  for (auto c : std::vector<Place>{{1, 300}, {2, 150}, {3, 100}, {4, 30}, {9, 30}})
    EXPECT_EQ(AlertWorkResultItem::placeMultiplier(c.place), c.multiplier) << c.place;
  struct Assess {
    int rate, cut, shown;
  };
  for (auto c : std::vector<Assess>{{8750, 1200, 75},
                                    {9800, 1500, 83},
                                    {9999, 0, 99},
                                    {5000, -300, 50},
                                    {100, 0, 1},
                                    {99, 0, 0}})
    EXPECT_EQ(AlertWorkResultItem::assessment(c.rate, c.cut), c.shown) << c.rate << " " << c.cut;
  struct Text {
    int amount, multiplier;
    const char* shown;
  };
  for (auto c : std::vector<Text>{{250, 160, "156 x160%"},
                                  {13, 130, "10 x130%"},
                                  {100, 30, "333 x30%"},
                                  {2000000000, 30, "6666666666 x30%"}})
    EXPECT_EQ(AlertWorkResultItem::baseText(c.amount, c.multiplier), c.shown);
  for (auto [type, label] :
       std::vector<std::pair<int, std::string>>{{2, "ui/{lang}item/pop_t.png"},
                                                {3, "ui/{lang}item/sale_t.png"},
                                                {5, "ui/{lang}item/boxoff_t.png"},
                                                {1, ""},
                                                {6, ""}})
    EXPECT_EQ(AlertWorkResultItem::figureLabel(type), label) << type;
  // The figure is a 32-bit product, wrapped: one hundred million times 50.
  EXPECT_EQ(Common::getTenThousand(Common::wrapProduct(100000000, 50)), "70503万");
}

TEST_F(AlertWorkResultItemTest, TheContestPaysByThePlaceTheShowGives) {
  struct Case {
    const char* what;
    const char* rivals;
    int own;
    int multiplier;
  };
  for (const auto& c : std::vector<Case>{{"second", "500,300,200", 400, 150},
                                         {"first", "500,300,200", 600, 300},
                                         {"fourth", "500,300,200", 100, 30},
                                         {"a tie leaves the rival above", "400,300", 400, 150},
                                         {"a tie for first", "400", 400, 150}}) {
    SCOPED_TRACE(c.what);
    role()->job()->contest()->parse({{"score_team", "0"}});
    auto popup = open(601, {{"star", 5},
                            {"reward", {{"currency", currencies({{1, 999}})}}},
                            {"contest",
                             {{"score", c.own},
                              {"score_team", c.rivals},
                              {"reward", {{"currency", currencies({{2, 300}})}}}}}});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->multiplier(), c.multiplier);
    // The contest's reward, not the job's.
    ASSERT_EQ(popup->rewardRows().size(), 1u);
    EXPECT_EQ(popup->rewardRows()[0]->iconPath(), "ui/icon/c_2.png");
    EXPECT_EQ(textOf(popup->rewardRows()[0]), AlertWorkResultItem::baseText(300, c.multiplier));
    Navigator::flow(Navigator::GAME);
    role()->job()->initialize();
  }
}

TEST_F(AlertWorkResultItemTest, ExperienceFillsOrEmptiesOncePerLevelThenEveryEntryIsTheGirls) {
  struct Case {
    const char* what;
    json entry;
    std::vector<int> tweens;
    std::vector<std::string> levels;
  };
  // Singing stands at 6 with bonuses, own level 4, 40 %.
  const std::vector<Case> cases = {
      {"two levels up, then 30 %",
       {{"type", 1},
        {"level", 8},
        {"org_level", 6},
        {"exp", 30},
        {"next_exp", 100},
        {"add_exp", 250}},
       {300, 500, 150},
       {"4", "5", "6"}},
      {"two levels down, then back to 100 and on to 20 %",
       {{"type", 1},
        {"level", 4},
        {"org_level", 2},
        {"exp", 20},
        {"next_exp", 100},
        {"add_exp", -120}},
       {200, 500, 100},
       {"4", "3", "2"}},
      {"no level change: from 40 to 70 %",
       {{"type", 1},
        {"level", 6},
        {"org_level", 4},
        {"exp", 70},
        {"next_exp", 100},
        {"add_exp", 30}},
       {350},
       {"4"}},
      {"nothing needed next: no fill at the end",
       {{"type", 1}, {"level", 6}, {"org_level", 4}, {"exp", 70}, {"next_exp", 0}, {"add_exp", 0}},
       {},
       {"4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    girls(R"([{"gf_id":1,"ability":[{"type":1,"level":6,"org_level":4,"exp":40,"next_exp":100},
      {"type":3,"level":2,"org_level":2,"exp":50,"next_exp":100}]}])");
    json second = {{"type", 3}, {"level", 3}, {"org_level", 3}, {"exp", 5}, {"next_exp", 100}};
    auto popup =
        open(201, {{"star", 1}, {"reward", {{"gf_ability_exp", json::array({c.entry, second})}}}});
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->expBar());
    EXPECT_EQ(popup->expBar()->percent(), 40);
    EXPECT_EQ(barTweens(popup), c.tweens);
    std::vector<std::string> levels;
    bool gainShown = false;
    for (int i = 0; i < 300 && popup->presenting(); ++i) {
      run(16);
      gainShown = gainShown || popup->gainLabel()->visible();
      auto level = textOf(popup->levelRow());
      if (levels.empty() || levels.back() != level) levels.push_back(level);
    }
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(gainShown, c.entry["add_exp"] != 0);
    auto girl = role()->girls()->getGirl(1);
    EXPECT_EQ(girl->ability()->getAbilityData(1)->value(), c.entry["level"]);
    EXPECT_EQ(girl->ability()->getAbilityData(1)->ovalue(), c.entry["org_level"]);
    EXPECT_EQ(girl->ability()->getAbilityData(3)->value(), 3) << "the second entry too";
    Navigator::flow(Navigator::GAME);
  }
}

TEST_F(AlertWorkResultItemTest, ExperienceWithoutItsGirlOrAbilityShowsNoRow) {
  json gain = {{"type", 9}, {"level", 8}, {"org_level", 6}, {"exp", 30}, {"next_exp", 100}};
  json singing = {{"type", 1}, {"level", 9}, {"org_level", 7}, {"exp", 1}, {"next_exp", 100}};
  // An entry of no ability: no row, yet the later entry is hers.
  auto popup =
      open(201, {{"star", 1}, {"reward", {{"gf_ability_exp", json::array({gain, singing})}}}});
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->expBar());
  EXPECT_EQ(popup->rows().size(), 1u);
  playOut(popup);
  EXPECT_EQ(role()->girls()->getGirl(1)->ability()->getAbilityData(1)->value(), 9);
  Navigator::flow(Navigator::GAME);
  // No such girl: nothing to show or book.
  role()->job()->setGfId(7);
  popup = open(201, {{"gf_id", 7}, {"star", 1}, {"reward", {{"gf_ability_exp", {singing}}}}});
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->expBar());
  playOut(popup);
  EXPECT_FALSE(popup->presenting());
}

TEST_F(AlertWorkResultItemTest, ItemsFadeInOneByOneAndFourKeepTheScrollBar) {
  vorn::data::DataManager::remove("sys_goods");
  addTable("sys_goods", {"id", "name", "icon_id"}, {{"8", "Tea", "g8"}});
  addTable("sys_equip", {"id", "name", "icon_id", "type"}, {{"3001", "Hat", "e1", "1"}});
  struct Case {
    int cells;
    bool barKept;
  };
  for (auto c : std::vector<Case>{{3, false}, {4, true}}) {
    json goods = json::array();
    goods.push_back({{"team", 1}, {"id", 3001}, {"index", "9"}, {"count", 1}});
    for (int i = 1; i < c.cells; ++i)
      goods.push_back({{"team", 2}, {"id", 8}, {"index", std::to_string(i)}, {"count", i}});
    auto popup = open(101, {{"star", 1}, {"reward", {{"goods", goods}}}});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->height(), AlertWorkResultItem::heightFor(1, true));
    EXPECT_FALSE(popup->itemList()->visible());
    ASSERT_EQ(popup->cells().size(), static_cast<std::size_t>(c.cells));
    EXPECT_TRUE(std::dynamic_pointer_cast<cc::vyx::velisse::item::EquipExpItem>(popup->cells()[0]))
        << "equipment shows its feed experience";
    EXPECT_EQ(popup->cells()[1]->x(), 170);
    EXPECT_EQ(popup->cells()[1]->scaleX(), 0.85);
    events.clear();
    playOut(popup);
    EXPECT_TRUE(popup->itemList()->visible());
    for (const auto& cell : popup->cells()) EXPECT_EQ(cell->alpha(), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "sound jinbi.mp3"), c.cells + 1)
        << "one per cell and the star's";
    EXPECT_EQ(!popup->itemList()->autoBarEnable(), c.barKept);
    Navigator::flow(Navigator::GAME);
    role()->job()->initialize();
  }
}

TEST_F(AlertWorkResultItemTest, TheStarStoryThenEveryNewsEntryThenTheEnd) {
  // The news of event 1 (a type-1 row) twice, around entries that are no events.
  addTable("sys_event", {"id", "news_id"}, {{"1", "1"}});
  addTable("sys_news", {"id", "type", "pic1", "title1", "title2"},
           {{"1", "1", "n1", "Hello_1", "World_2"}});
  json list = offers({{2, "201"}, {6, "601"}});
  list["state"] = 1;
  auto popup = open(201, {{"star", 3},
                          {"event_list", json::array({{{"id", 1}}, 5, {{"id", 1}}})},
                          {"job_list", list}});
  ASSERT_TRUE(popup);
  auto told = readStories([popup] { return popup->presenting(); });
  EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{AlertWorkStoryItem::STAR, "r3"}}));
  EXPECT_EQ(role()->job()->story()->type(), 0);
  // Both news shown, one after the other; their popups stay until tapped.
  auto news = shown<cc::vyx::velisse::item::AlertNewsItem>();
  EXPECT_EQ(news.size(), 2u);
  EXPECT_FALSE(popup->presenting());
  // The job list came at the end.
  ASSERT_TRUE(role()->job()->getType(6));
  EXPECT_EQ(role()->job()->getType(1), nullptr);
}

TEST_F(AlertWorkResultItemTest, CloseWaitsForTheEndThenStepsBackAndClearsTheJobsStepData) {
  Navigator::flow(Navigator::GAME_WORK);
  auto popup = open(201, {{"star", 3},
                          {"contest", {{"reward", {{"currency", currencies({{1, 5}})}}}}},
                          {"reward", {{"currency", currencies({{1, 100}})}}}});
  ASSERT_TRUE(popup);
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  ASSERT_TRUE(main);
  auto restScene = main->scene()->source();
  main->setScene("cj21");
  // During the rows and during the star story, close does nothing.
  run(100);
  click(popup->closeButton());
  EXPECT_EQ(result(), popup);
  for (int i = 0; i < 400 && !workStory(); ++i) run(16);
  ASSERT_TRUE(workStory());
  popup->onClickClose();
  EXPECT_EQ(result(), popup);
  playOut(popup);
  click(popup->closeButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK) << "the job is done: back to the board";
  const auto& job = role()->job();
  EXPECT_EQ(job->steps(), 0);
  EXPECT_EQ(job->maxSteps(), 0);
  EXPECT_EQ(job->reward()->currencys()->cash()->value(), 0);
  EXPECT_EQ(job->contest()->reward()->currencys()->cash()->value(), 0);
  EXPECT_EQ(job->star(), 3) << "the outcome stays";
  EXPECT_EQ(main->scene()->source(), restScene) << "the main screen's own scene again";
}

TEST_F(AlertWorkResultItemTest, OddRepliesGiveFewerRowsAndNeverStall) {
  struct Case {
    const char* what;
    json extra;
    std::size_t rows;
    std::size_t stars;
    std::size_t news;
  };
  addTable("sys_event", {"id", "news_id"}, {{"1", "1"}});
  addTable("sys_news", {"id", "type", "pic1", "title1", "title2"},
           {{"1", "1", "n1", "Hello_1", "World_2"}});
  const std::vector<Case> cases = {
      {"a placing that is no object", {{"new_rank", 3}, {"star", 1}}, 1, 1, 0},
      {"a placing without its fields", {{"new_rank", json::object()}, {"star", 1}}, 3, 1, 0},
      {"more stars than five", {{"star", 9}}, 1, 5, 0},
      {"fewer than none", {{"star", -2}}, 1, 0, 0},
      {"amounts of nothing or less",
       {{"star", 1}, {"reward", {{"currency", currencies({{1, 0}, {2, -5}})}}}},
       1,
       1,
       0},
      {"news that is no list", {{"star", 1}, {"event_list", {{"id", 1}}}}, 1, 1, 0},
      {"a job list that is no object", {{"star", 1}, {"job_list", "x"}}, 1, 1, 0},
      {"an unknown job", {{"id", 999}, {"cur_job_id", 999}, {"star", 1}}, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto categories = role()->job()->list().size();
    auto popup = open(201, c.extra);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->rows().size(), c.rows);
    EXPECT_EQ(popup->stars().size(), c.stars);
    playOut(popup);
    EXPECT_FALSE(popup->presenting());
    EXPECT_EQ(shown<cc::vyx::velisse::item::AlertNewsItem>().size(), c.news);
    EXPECT_EQ(role()->job()->list().size(), categories);
    Navigator::flow(Navigator::GAME);
    role()->job()->initialize();
  }
  // Without the job's row: no title, picture or story.
  auto popup = open(999, {{"star", 3}});
  EXPECT_EQ(popup->title()->text(), "");
  EXPECT_EQ(popup->picture()->icon(), "");
}

}  // namespace
