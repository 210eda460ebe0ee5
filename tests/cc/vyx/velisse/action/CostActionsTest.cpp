/*
 * Feeds server replies to the purchase actions and checks what they book, which chips fly and when
 * they end. In each test readDatas first books the price in the role's money, before a frame has
 * run, and then starts the flights if there is something to show. The run helper moves time on,
 * while the fixture collects each chip's key with its time in watch and the mixed order of sounds
 * and keys in events. Tables such as sys_role and sys_vip must be filled before readDatas, because
 * the actions take their prices from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/action/ApAction.h"
#include "cc/vyx/velisse/action/BuyCashAction.h"
#include "cc/vyx/velisse/action/BuyDateAction.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/action/EditNameAction.h"
#include "cc/vyx/velisse/action/VipAction.h"

namespace {

using namespace cc::vyx::velisse::action;
using velisse_test::addTable;
using json = nlohmann::json;

class CostActionsTest : public velisse_test::ActionTest {
 protected:
  // Types 1, 2 and 3 are cash, gold and crystal, so the amounts expected below are these less the
  // price or plus the gain.
  void SetUp() override {
    ActionTest::SetUp();
    setMoney(1, 100);
    setMoney(2, 1000);
    setMoney(3, 40);
  }
  // The ap cell holds energy and its gold price as "10_30"; the name cost is a list of type:amount
  // pairs such as "2:50".
  void roleTable(const char* ap, const char* nameCost) {
    addTable("sys_role", {"id", "max_normal_ap", "change_name_cost"}, {{"1", ap, nameCost}});
  }
};

TEST_F(CostActionsTest, BuyCashBooksAtOnceThenSendsGoldBeforeCash) {
  // A weak pointer lets the test watch the action's life without prolonging it; the inner scope
  // drops the test's only strong reference.
  std::weak_ptr<BuyCashAction> held;
  {
    auto action = std::make_shared<BuyCashAction>();
    held = action;
    action->readDatas(10026, data({{"cost_gold", 50}, {"add_cash", 200}}));
  }
  // No time has passed yet: 1000 - 50 gold and 100 + 200 cash are booked before the chips move.
  EXPECT_EQ(money(2), 950);
  EXPECT_EQ(money(1), 300);
  EXPECT_EQ(popups(), 2u);
  ASSERT_FALSE(held.expired()) << "nobody holds a running action but itself";
  EXPECT_TRUE(vorn::utils::ThreadManager::contains(held.lock()));
  run(2200);
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_gold", "tween_cash"}));
  // 100 + 200 + 300 + 200 for each chip, plus a few frames per step.
  expectAround(watch->keys[0].second, 800);
  // The cash chip begins its 800 ms only after the gold chip's 800 ms, hence 1600 and not the 1000
  // of a side by side flight.
  expectAround(watch->keys[1].second, 1600);
  EXPECT_EQ(popups(), 0u);
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(CostActionsTest, NothingToShowNeverStarts) {
  struct Case {
    json reply;
    int gold, cash;
    std::vector<std::string> keys;
  };
  // A zero, negative, non-numeric or absent amount books nothing and gets no chip, while the other
  // half of the purchase still counts: 30 gold without add_cash leaves 970 and sends only the gold
  // key.
  for (const Case& c : {Case{{{"cost_gold", 0}, {"add_cash", 200}}, 1000, 300, {"tween_cash"}},
                        Case{{{"cost_gold", 0}, {"add_cash", 0}}, 1000, 100, {}},
                        Case{{{"cost_gold", -5}, {"add_cash", "x"}}, 1000, 100, {}},
                        Case{{{"cost_gold", 30}}, 970, 100, {"tween_gold"}}}) {
    SCOPED_TRACE(c.reply.dump());
    // The cases share one fixture, so money and keys go back to their start before each.
    setMoney(1, 100);
    setMoney(2, 1000);
    watch->keys.clear();
    std::make_shared<BuyCashAction>()->readDatas(10026, data(c.reply));
    EXPECT_EQ(money(2), c.gold);
    EXPECT_EQ(money(1), c.cash);
    if (c.keys.empty()) {
      // Checked before time runs, so an action that started and ended at once would not pass.
      EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
    }
    run(2400);
    EXPECT_EQ(keyNames(), c.keys);
    EXPECT_EQ(popups(), 0u);
  }
}

TEST_F(CostActionsTest, EnergyOfferReadsWholeNumbersOnly) {
  struct Case {
    const char* cell;
    int ap, gold;
  };
  // Each side of the underscore is read by itself, and a side that is not wholly a whole number
  // gives 0: "1.5_3" loses its energy but keeps the price 3, "10_3x" the reverse.
  for (const Case& c : {Case{"10_30", 10, 30}, Case{"", 0, 0}, Case{"25", 25, 0}, Case{"a_5", 0, 5},
                        Case{"1.5_3", 0, 3}, Case{"10_3x", 10, 0}}) {
    auto offer = ApAction::parseOffer(c.cell);
    EXPECT_EQ(offer.ap, c.ap) << c.cell;
    EXPECT_EQ(offer.gold, c.gold) << c.cell;
  }
}

TEST_F(CostActionsTest, EnergyWithoutPriceStillFlies) {
  // A price of 0 gives no gold chip, so the energy chip has the first turn and lands within 1300
  // ms.
  roleTable("10_0", "");
  std::make_shared<ApAction>()->readDatas(10017, data(json::object()));
  EXPECT_EQ(money(2), 1000);
  run(1300);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_ap"});
}

TEST_F(CostActionsTest, EnergyPriceGoesBeforeTheEnergy) {
  roleTable("10_30", "");
  std::make_shared<ApAction>()->readDatas(10017, data(json::object()));
  EXPECT_EQ(money(2), 970);
  run(2600);
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_gold", "tween_ap"}));
  EXPECT_EQ(popups(), 0u);
}

TEST_F(CostActionsTest, VipPriceOfGoldAndCrystalShowsOnlyGold) {
  // Both prices are booked, 1000 - 300 gold and 40 - 5 crystal, yet only gold gets a chip and a
  // key.
  addTable("sys_vip", {"id", "need_gold", "need_crystal"}, {{"1", "300", "5"}});
  std::make_shared<VipAction>()->readDatas(10029, {});
  EXPECT_EQ(money(2), 700);
  EXPECT_EQ(money(3), 35);
  // Bundle chips are placed only when their turn comes.
  EXPECT_EQ(popups(), 0u);
  run(250);
  EXPECT_EQ(popups(), 1u);
  run(1400);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_gold"});
  EXPECT_EQ(popups(), 0u);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(CostActionsTest, BundleChipsRunSideBySide) {
  addTable("sys_vip", {"id", "need_cash", "need_gold"}, {{"1", "10", "300"}});
  std::make_shared<VipAction>()->readDatas(10029, {});
  run(1600);
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  // Lanes start 200 ms apart, at 100 and 300 ms, and last 700 ms each, so the landings keep that
  // gap; one after the other they would be about 800 ms apart.
  EXPECT_NEAR(watch->keys[1].second - watch->keys[0].second, 200, 50);
  expectAround(watch->keys[0].second, 800);
}

TEST_F(CostActionsTest, SingleChipsSoundAsTheyLandAndBundlesStaySilent) {
  // Both tables serve all five cases. Money is not set back between them: the gold spent is 50 +
  // 30 + 300 + 300 + 50 = 730 of the 1000.
  roleTable("10_30", "2:50");
  addTable("sys_vip", {"id", "need_cash", "need_gold"}, {{"1", "10", "300"}});
  const std::string land = "sound gundong.mp3";
  struct Case {
    const char* name;
    std::function<void()> start;
    std::vector<std::string> events;
  };
  for (const Case& c : {
           Case{"cash bought with gold",
                [] {
                  std::make_shared<BuyCashAction>()->readDatas(
                      10026, data({{"cost_gold", 50}, {"add_cash", 200}}));
                },
                {land, "tween_gold", land, "tween_cash"}},
           Case{"energy bought with gold",
                [] { std::make_shared<ApAction>()->readDatas(10017, data(json::object())); },
                {land, "tween_gold", land, "tween_ap"}},
           Case{"date boost",
                [] {
                  std::make_shared<BuyDateAction>()->readDatas(10037, data({{"gold", 300}}));
                },
                {land, "tween_gold"}},
           Case{"VIP pass",
                [] { std::make_shared<VipAction>()->readDatas(10029, {}); },
                {"tween_cash", "tween_gold"}},
           Case{"rename",
                [] { std::make_shared<EditNameAction>()->readDatas(10025, {}); },
                {"tween_gold"}},
       }) {
    SCOPED_TRACE(c.name);
    events.clear();
    sounds.clear();
    // Sound times count from the start of each case, so the clock must go back to 0 before the
    // action is made.
    elapsed = 0;
    c.start();
    run(2600);
    EXPECT_EQ(events, c.events);
    // Each single chip sounds as it lands: 100 + 200 + 300 + 200 after the one before.
    for (std::size_t i = 0; i < sounds.size(); ++i) expectAround(sounds[i], 800.0 * (i + 1));
    EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
  }
}

TEST_F(CostActionsTest, MissingVipRowChangesNothing) {
  // No sys_vip table was added, so there is no price to book and nothing to start.
  std::make_shared<VipAction>()->readDatas(10029, {});
  EXPECT_EQ(money(2), 1000);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(CostActionsTest, NameCostFirstPairOfACurrencyCounts) {
  // The second gold pair is passed over, and the unknown type 9 does not stop the cash pair behind
  // it from being read.
  auto price = EditNameAction::parseCost("2:50,2:80,9:5,1:7");
  ASSERT_TRUE(price);
  EXPECT_EQ(price->currencys()->gold()->value(), 50);
  EXPECT_EQ(price->currencys()->cash()->value(), 7);
  EXPECT_FALSE(EditNameAction::parseCost(""));
  EXPECT_FALSE(EditNameAction::parseCost("0"));

  roleTable("", "2:50,2:80");
  std::make_shared<EditNameAction>()->readDatas(10025, {});
  // 1000 - 50; adding up both pairs would leave 870.
  EXPECT_EQ(money(2), 950);
  run(1400);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_gold"});
}

TEST_F(CostActionsTest, NegativeNamePriceTakesNothing) {
  // Booked as it stands, -50 would raise the gold to 1050.
  roleTable("", "2:-50");
  std::make_shared<EditNameAction>()->readDatas(10025, {});
  EXPECT_EQ(money(2), 1000);
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

TEST_F(CostActionsTest, DateBoostAndCompletionRunOnceAfterRelease) {
  int calls = 0;
  std::weak_ptr<BuyDateAction> held;
  {
    // The function reaches the action through the weak pointer, since a strong one captured here
    // would make the action own itself and never expire. The pointer is filled before readDatas,
    // and so before the function can run.
    auto action = std::make_shared<BuyDateAction>([&] {
      ++calls;
      EXPECT_FALSE(held.lock()->queue()) << "the sequence goes before the function runs";
    });
    held = action;
    action->readDatas(10037, data({{"gold", 300}}));
  }
  EXPECT_EQ(money(2), 700);
  run(1500);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_gold"});
}

TEST_F(CostActionsTest, ChipTakenOffByClearingPopupsStillSendsItsKey) {
  std::make_shared<BuyDateAction>()->readDatas(10037, data({{"gold", 300}}));
  // The chip loses its parent while its flight goes on, so the key must not depend on the chip
  // still being on the layer.
  root->popupLayer()->removeChildren();
  run(1400);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_gold"});
}

TEST_F(CostActionsTest, CounterPlacesFloorOnNarrowStages) {
  // 600 wide: (600 - 640) / 2 = -20.
  EXPECT_EQ(ChipSteps::cashX(), 0);
  // The places are -20 plus 20, 220 and 420.
  EXPECT_EQ(ChipSteps::goldX(), 200);
  EXPECT_EQ(ChipSteps::apX(), 400);
}

// Repeats the setup on a stage whose margin is not a whole number: (599 - 640) / 2 = -20.5.
class NarrowCostActionsTest : public CostActionsTest {
 protected:
  int stageWidth() const override { return 599; }
};

TEST_F(NarrowCostActionsTest, OddWidthFloorsBelowZero) {
  // Floored, the margin is -21 and cash stands at -21 + 20 = -1; rounding towards zero would give
  // 0.
  EXPECT_EQ(ChipSteps::cashX(), -1);
  std::make_shared<BuyDateAction>()->readDatas(10037, data({{"gold", 300}}));
  ASSERT_EQ(popups(), 1u);
  // A single chip is placed as soon as the reply is read, so its place can be checked without
  // running time: -21 + 220.
  EXPECT_EQ(root->popupLayer()->getChildAt(0)->x(), 199);
}

}  // namespace
