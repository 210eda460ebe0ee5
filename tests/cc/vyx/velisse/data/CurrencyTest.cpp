/*
 * Checks the purse of five currencies and the reward and need bundles built around it. A reply
 * sets currency values in place, while addCurrency and delCurrency combine two purses type by
 * type. The bundles pass their reply keys on to parts for points, experience, currencies and
 * props, and the tests separate the parts that are overwritten from the one that grows.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/RewardData.h"

using namespace cc::vyx::velisse::data;

TEST(CurrencysData, ParseChangesOnlyTheNamedCurrencies) {
  CurrencysData c;
  c.cash()->setValue(10);
  c.honor()->setValue(3);
  // The pointer is taken before parsing to show that the currency is updated in place, so code
  // that holds it sees the new value.
  auto gold = c.gold();
  // The text "75" reads as a number. Type 6 and the entry without a type match no currency and
  // change nothing.
  c.parse(
      Json::parse(R"({"currency":[{"type":2,"value":"75"},{"type":6,"value":1},{"value":9}]})"));
  EXPECT_EQ(c.gold(), gold);
  EXPECT_EQ(gold->value(), 75);
  EXPECT_EQ(c.cash()->value(), 10);
  EXPECT_EQ(c.honor()->value(), 3);
  c.parse(Json::parse(R"({"currency":"2:5"})"));
  EXPECT_EQ(gold->value(), 75);
}

TEST(CurrencysData, LookupByTypeAndArithmetic) {
  CurrencysData purse, need;
  EXPECT_EQ(purse.getCurrency(0), nullptr);
  EXPECT_EQ(purse.getCurrency(6), nullptr);
  for (std::int32_t t = 1; t <= 5; ++t) EXPECT_EQ(purse.getCurrency(t)->type(), t);
  purse.cash()->setValue(300);
  need.cash()->setValue(500);
  need.magic()->setValue(2);
  // Subtraction has no floor: 300 - 500 = -200, and a currency at zero goes negative too. Adding
  // 500 twice then gives 800.
  purse.delCurrency(need);
  EXPECT_EQ(purse.cash()->value(), -200);
  EXPECT_EQ(purse.magic()->value(), -2);
  purse.addCurrency(need);
  purse.addCurrency(need);
  EXPECT_EQ(purse.cash()->value(), 800);
  purse.initialize();
  EXPECT_EQ(purse.cash()->value(), 0);
  EXPECT_EQ(purse.cash()->type(), 1);
}

TEST(CommonData, FreshBundleIsEmptyWithRateOne) {
  RewardData r;
  EXPECT_EQ(r.rate(), 1);
  for (std::int32_t t = 1; t <= 5; ++t) EXPECT_EQ(r.currencys()->getCurrency(t)->value(), 0);
  for (std::int32_t t = 1; t <= 3; ++t) EXPECT_EQ(r.aps()->getAp(t)->value(), 0);
  EXPECT_TRUE(r.exps()->list().empty());
  EXPECT_EQ(r.props()->length(), 0u);
  EXPECT_EQ(r.tiredPoint(), 0);
}

TEST(CommonData, ParsingTwiceDoublesPropsButNotAmounts) {
  auto reward = Json::parse(R"({"rate":1.5,"ap":[{"type":1,"value":3}],
      "gf_ability_exp":[{"type":2,"add_exp":30}],
      "currency":[{"type":1,"value":100}],
      "goods":[{"team":2,"id":7,"count":3},{"team":9,"id":1}]})");
  RewardData r;
  r.parse(reward);
  // The second parse sets the amounts again but appends the goods again. Team 9 yields no prop, so
  // two parses give two props and not four.
  r.parse(reward);
  EXPECT_EQ(r.rate(), 1.5);
  EXPECT_EQ(r.aps()->ap()->value(), 3);
  EXPECT_EQ(r.exps()->list().size(), 1u);
  EXPECT_EQ(r.exps()->getExp(2)->addExp(), 30);
  EXPECT_EQ(r.currencys()->cash()->value(), 100);
  ASSERT_EQ(r.props()->length(), 2u);
  EXPECT_EQ(r.props()->list()[0]->count(), 3);
}

TEST(CommonData, InitializeEmptiesThePartsButKeepsRateAndTiredPoints) {
  NeedData n;
  n.parse(Json::parse(R"({"rate":2,"currency":[{"type":5,"value":9}],"goods":[{"team":1,"id":4}],
                          "gf_ability_exp":[{"type":1,"exp":5}]})"));
  n.setTiredPoint(4);
  n.abilitys()->setAbility(3, 10);
  // Holding the list across initialize() shows that it is emptied in place and not exchanged for a
  // new one.
  auto props = n.props();
  n.initialize();
  EXPECT_EQ(n.props(), props);
  EXPECT_EQ(props->length(), 0u);
  EXPECT_EQ(n.currencys()->honor()->value(), 0);
  EXPECT_TRUE(n.exps()->list().empty());
  EXPECT_EQ(n.abilitys()->charm()->value(), 0);
  EXPECT_EQ(n.rate(), 2);
  EXPECT_EQ(n.tiredPoint(), 4);
}
