#include <gtest/gtest.h>

#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/JobsData.h"

namespace {

using cc::vyx::velisse::action::AwordsAction;
using json = nlohmann::json;

class AwordsActionTest : public velisse_test::ActionTest {
 protected:
  // A girl of id 5 doing the job, her ability 2 at level 3 (base level 3) and `percent` %.
  std::shared_ptr<cc::vyx::velisse::data::AbilityData> girlAbility(int exp) {
    auto girl = role()->girls()->getGirl(5);
    if (!girl) {
      girl = std::make_shared<cc::vyx::velisse::data::GirlData>();
      girl->parse(json{{"gf_id", 5}});
      role()->girls()->addGirl(girl);
    }
    role()->job()->setGfId(5);
    auto a = girl->ability()->getAbilityData(2);
    a->parse(json{{"type", 2}, {"level", 3}, {"org_level", 3}, {"exp", exp}, {"next_exp", 100}});
    return a;
  }
};

TEST_F(AwordsActionTest, NoRewardObjectAddsNothingAndNeverStarts) {
  for (const json& reply : {json::object(), json{{"reward", 5}}, json{{"reward", "x"}}}) {
    std::make_shared<AwordsAction>()->readDatas(0, data(reply));
    EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u) << reply.dump();
  }
  EXPECT_EQ(money(1), 0);
}

TEST_F(AwordsActionTest, EmptyRewardEnds) {
  int calls = 0;
  std::make_shared<AwordsAction>([&] {
    ++calls;
  })->readDatas(0, data({{"reward", json::object()}}));
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 1u);
  run(200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(AwordsActionTest, CashThenGoldFlyInTurn) {
  json reward = {{"currency",
                  {{{"type", 1}, {"value", 100}},
                   {{"type", 2}, {"value", 20}},
                   {{"type", 3}, {"value", -4}}}}};
  std::make_shared<AwordsAction>()->readDatas(0, data({{"reward", reward}}));
  EXPECT_EQ(money(1), 100);
  EXPECT_EQ(money(2), 20);
  EXPECT_EQ(money(3), 0) << "a negative amount adds nothing";
  ASSERT_EQ(popups(), 2u);
  auto gold = root->popupLayer()->getChildAt(1);
  // When the gold chip starts to show, frame by frame.
  double goldShown = -1;
  for (double t = 0; t < 2800; t += 16) {
    run(16);
    if (goldShown < 0 && gold->alpha() > 0) goldShown = elapsed;
  }
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  // One after the other: chip i waits 100 + 200 i ms, then pops up, holds and flies (700 ms).
  expectAround(watch->keys[0].second, 800);
  expectAround(watch->keys[1].second - watch->keys[0].second, 1000);
  // The gold chip's own wait, from the cash chip's landing to its showing, a few frames of slack
  // set against the 200 ms by which a wait of 100 or of 500 ms would miss.
  double wait = goldShown - watch->keys[0].second;
  EXPECT_GE(wait, 300);
  EXPECT_LT(wait, 300 + 150);
  EXPECT_EQ(popups(), 0u);
}

TEST_F(AwordsActionTest, AbilityPanelFillsThroughLevelsAndAppliesEveryRecord) {
  auto a = girlAbility(40);
  auto& girl = *role()->girls()->getGirl(5);
  json reward = {{"gf_ability_exp",
                  {{{"type", 2},
                    {"level", 5},
                    {"org_level", 3},
                    {"exp", 60},
                    {"next_exp", 100},
                    {"add_exp", 25}},
                   {{"type", 4},
                    {"level", 2},
                    {"org_level", 2},
                    {"exp", 10},
                    {"next_exp", 50},
                    {"add_exp", 3}}}}};
  std::make_shared<AwordsAction>()->readDatas(0, data({{"reward", reward}}));
  // The girl holds the new values from the moment the reply is read.
  EXPECT_EQ(a->value(), 5);
  EXPECT_EQ(a->percent(), 60);
  EXPECT_EQ(girl.ability()->getAbilityData(4)->exp(), 10);
  ASSERT_EQ(popups(), 1u);
  // 300 fade in, 300 label, 300 to full, 500 to full, 300 to 60 %, 1000 hold.
  run(2700);
  EXPECT_EQ(popups(), 1u);
  run(1000);
  EXPECT_EQ(popups(), 0u);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(AwordsActionTest, RewardSoundFirstThenSilentChipsThenOneSoundPerBarStep) {
  struct Case {
    const char* name;
    int percent;  // the ability's, before
    json record;
    std::vector<std::string> after;  // the panel's part, after the chips
    std::vector<double> at;          // when each bar sound comes
  };
  const std::string step = "sound gundong.mp3";
  for (const Case& c : {
           Case{"two levels gained, then to 60 %",
                40,
                {{"type", 2}, {"level", 5}, {"org_level", 3}, {"exp", 60}, {"next_exp", 100}},
                {step, step, step},
                // 800 the chip, 300 the fade in, 300 to full, 500 to full.
                {1100, 1400, 1900}},
           Case{"one level gained onto 0 %",
                40,
                {{"type", 2}, {"level", 4}, {"org_level", 3}, {"exp", 0}, {"next_exp", 100}},
                {step},
                {1100}},
           Case{"one level lost, then to 30 %",
                20,
                {{"type", 2}, {"level", 2}, {"org_level", 3}, {"exp", 30}, {"next_exp", 100}},
                {step, step},
                {1100, 1200}},
           Case{"no ability record", 40, nullptr, {}, {}},
       }) {
    SCOPED_TRACE(c.name);
    girlAbility(c.percent);
    events.clear();
    sounds.clear();
    json reward = {{"currency", {{{"type", 1}, {"value", 100}}}}};
    if (!c.record.is_null()) reward["gf_ability_exp"] = json::array({c.record});
    std::make_shared<AwordsAction>()->readDatas(0, data({{"reward", reward}}));
    run(5000);
    std::vector<std::string> expected = {"sound renwu.mp3", "tween_cash"};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(events, expected);
    ASSERT_EQ(sounds.size(), c.at.size() + 1);
    for (std::size_t i = 0; i < c.at.size(); ++i) expectAround(sounds[i + 1] - sounds[0], c.at[i]);
    EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
  }
}

TEST_F(AwordsActionTest, UnknownGirlLeavesThePanelOut) {
  auto a = girlAbility(40);
  role()->job()->setGfId(9);
  json reward = {{"gf_ability_exp", {{{"type", 2}, {"level", 5}, {"exp", 60}, {"next_exp", 100}}}},
                 {"currency", {{{"type", 1}, {"value", 5}}}}};
  std::make_shared<AwordsAction>()->readDatas(0, data({{"reward", reward}}));
  EXPECT_EQ(a->value(), 3);
  EXPECT_EQ(popups(), 1u);
  run(1500);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_cash"});
}

}  // namespace
