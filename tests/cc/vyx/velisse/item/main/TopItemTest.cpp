/*
 * Checks the counter bar at the top of the main screen and the purchase tips it opens. A test
 * usually fills the role's money and energy, calls place() to build the bar from them, then
 * changes the role and notifies it by name to make the bar follow. Time moves only through
 * frame(), so counts and regeneration can be stopped halfway and inspected. The tips take their
 * offers from the tables written in SetUp().
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/item/main/AlertApTip.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/main/TopItem.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/display/MouseEvent.h"

namespace {

using cc::vyx::velisse::item::AlertApTip;
using cc::vyx::velisse::item::TopItem;
using json = nlohmann::json;

class TopItemTest : public velisse_test::ActionTest {
 protected:
  int stageWidth() const override { return 640; }
  // Goes into the sys_role row. The first number is the energy offered and the second the gold
  // price; a first number of 0 drops the energy chip, as GoldOnlyTopItemTest shows.
  virtual const char* offer() const { return "10_30"; }

  void SetUp() override {
    ActionTest::SetUp();
    velisse_test::addTable("sys_role", {"id", "normal_ap_time", "max_normal_ap"},
                           {{"1", "180", offer()}});
    velisse_test::addTable("ui", {"id", "value"}, {{"TIP", "Tip"}, {"BUY_APP", "Buy?"}});
  }
  void TearDown() override {
    // Tests that never call place() leave this null. Otherwise the bar has to go before the base
    // class takes down what it stands on.
    if (top) top->dispose();
    top.reset();
    ActionTest::TearDown();
  }

  // Energy `value` of `max`, `cd` seconds to the next point.
  static void energy(int value, int max, int cd = 0) {
    role()->ap()->parse(
        json{{"ap", {{{"type", 1}, {"value", value}, {"max_value", max}, {"ap_cd", cd}}}}});
  }
  // In milliseconds: the table's 180 reads back as about 180000, an ap_cd of 60000 as about 60000.
  static std::int32_t timeLeft() { return role()->ap()->getAp(1)->time()->time(); }

  // Money and energy set before this call are what the bar shows first.
  void place(bool showCD = true) {
    top = std::make_shared<TopItem>(showCD);
    root->application()->addChild(top);
    frame(1);
  }

  std::shared_ptr<TopItem> top;
};

TEST_F(TopItemTest, CountersStandEvenlyAcrossTheStage) {
  place();
  // The three counters stand 197 apart: 47, 244, 441.
  EXPECT_EQ(top->cash()->x(), 47);
  EXPECT_EQ(top->gold()->x(), 244);
  EXPECT_EQ(top->ap()->x(), 441);
  EXPECT_EQ(top->countdown()->x(), 540);
  EXPECT_EQ(top->cash()->y(), 20);
}

TEST_F(TopItemTest, PlainNotificationSetsCountersAndStartsTheCountdown) {
  setMoney(1, 120);
  setMoney(2, 7);
  // Below the maximum with no time running, so placing the bar has to start a full interval from
  // the table.
  energy(5, 10);
  place();
  EXPECT_EQ(top->cash()->value(), 120);
  EXPECT_EQ(top->gold()->value(), 7);
  EXPECT_EQ(top->ap()->value(), 5);
  EXPECT_NEAR(timeLeft(), 180000, 20);
  EXPECT_TRUE(top->countdown()->visible());
}

TEST_F(TopItemTest, AtTheMaximumARunningTimeStopsAndHides) {
  energy(5, 10, 60000);
  place();
  EXPECT_TRUE(top->countdown()->visible());
  EXPECT_NEAR(timeLeft(), 60000, 100) << "a running time is only shown, never restarted";
  // Full energy delivered with time still left: the notification must clear that time, not let it
  // run out.
  energy(10, 10, 60000);
  role()->notifyObservers(platform::Value("tween_ap"));
  EXPECT_EQ(timeLeft(), 0);
  EXPECT_FALSE(top->countdown()->visible());
}

TEST_F(TopItemTest, WithoutCountdownShownRegenerationStillRuns) {
  energy(5, 10);
  place(false);
  EXPECT_NEAR(timeLeft(), 180000, 20);
  // The flag hides only the clock; the regeneration behind it has started all the same.
  EXPECT_FALSE(top->countdown()->visible());
}

TEST_F(TopItemTest, CountRunsFromTheValueShownInWholeNumbers) {
  setMoney(1, 0);
  place();
  setMoney(1, 7);
  role()->notifyObservers(platform::Value("tween_cash"));
  std::vector<std::int32_t> seen;
  // Ten frames of 20 ms make 200 ms, less than half of the 0.5 s count, so the value must lie
  // strictly between 0 and 7.
  for (int i = 0; i < 10; ++i) {
    frame(20);
    seen.push_back(top->cash()->value());
    EXPECT_EQ(top->cash()->label()->text(), std::to_string(seen.back()));
  }
  EXPECT_GT(seen.back(), 0);
  EXPECT_LT(seen.back(), 7);
  // A new count replaces the running one, from where it stands, and lasts 0.5 s again.
  setMoney(1, 100);
  role()->notifyObservers(platform::Value("tween_cash"));
  std::int32_t from = top->cash()->value();
  frame(20);
  EXPECT_GE(top->cash()->value(), from);
  for (int i = 0; i < 20; ++i) frame(20);
  // 420 ms into the new count. Had it kept the first count's end, 300 ms away, it would already
  // show 100.
  EXPECT_LT(top->cash()->value(), 100);
  // Another 200 ms brings the total to 620 ms, past the end of the count.
  for (int i = 0; i < 10; ++i) frame(20);
  EXPECT_EQ(top->cash()->value(), 100);
}

TEST_F(TopItemTest, LastRegeneratedPointReachesTheMaximumAndHides) {
  energy(9, 10, 500);
  place();
  // 80 frames of 16 ms are 1280 ms, well past the 500 ms left for the last point.
  for (int i = 0; i < 80; ++i) frame(16);
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 10);
  EXPECT_EQ(top->ap()->value(), 10);
  EXPECT_FALSE(top->countdown()->visible());
  EXPECT_LE(timeLeft(), 0);
  // As long again, to show that no point is added above the maximum.
  for (int i = 0; i < 80; ++i) frame(16);
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 10);
}

TEST_F(TopItemTest, EnergyTapOffersTheTablesPrice) {
  place();
  // Sent to the tap area itself, which skips the hit test; the finger test below covers that part.
  top->apArea()->dispatchEvent(std::make_shared<platform::MouseEvent>(platform::MouseEvent::CLICK));
  frame(1);
  std::shared_ptr<AlertApTip> tip;
  auto popup = Navigator::popup();
  for (int i = 0; popup && i < popup->numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<AlertApTip>(popup->getChildAt(i))) tip = t;
  ASSERT_TRUE(tip);
  ASSERT_EQ(tip->chips().size(), 2u);
  EXPECT_EQ(tip->chips()[0]->icon(), "ui/icon/ap_1.png");
  // The gold chip is second here and stands at 160; without an energy chip it moves up to 100.
  EXPECT_EQ(tip->chips()[1]->y(), 160);
}

// A finger on the main screen's counters: the tap goes through the stage's hit test to the tap
// areas on top of the counters, not to the areas themselves.
TEST_F(TopItemTest, FingerOnTheCountersOpensThePurchases) {
  toGame();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  ASSERT_TRUE(main);
  const auto& bar = main->top();
  ASSERT_TRUE(bar);

  velisse_test::tapMiddle(*stage, *bar->cash());
  EXPECT_EQ(popupName(), "AlertBuyItem") << "the cash counter opens the cash shop";
  // The shop has to be closed first, or it would still be the popup found after the next tap.
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  ASSERT_EQ(popupName(), "");

  velisse_test::tapMiddle(*stage, *bar->ap());
  std::shared_ptr<AlertApTip> tip;
  for (int i = 0; i < root->popupLayer()->numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<AlertApTip>(root->popupLayer()->getChildAt(i))) tip = t;
  EXPECT_TRUE(tip) << "the energy counter offers energy";

  // The gold counter sells nothing.
  if (tip) tip->remove();
  velisse_test::tapMiddle(*stage, *bar->gold());
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(popups(), 0u);
}

class GoldOnlyTopItemTest : public TopItemTest {
 protected:
  const char* offer() const override { return "0_30"; }
};

TEST_F(GoldOnlyTopItemTest, TipWithoutEnergyPutsGoldFirst) {
  // Built without the bar: the tip reads its offer from the tables alone.
  auto tip = AlertApTip::show("t", "T", 3);
  root->popupLayer()->addChild(tip);
  frame(1);
  ASSERT_EQ(tip->chips().size(), 1u);
  EXPECT_EQ(tip->chips()[0]->icon(), "ui/icon/c_2.png");
  EXPECT_EQ(tip->chips()[0]->y(), 100);
}

}  // namespace

namespace {

using cc::vyx::velisse::item::AlertVipTip;

class AlertVipTipTest : public velisse_test::ActionTest {};

TEST_F(AlertVipTipTest, ChipShowsThePriceCharged) {
  // The first tip names no price and falls back to 300; the second passes 120 after an empty
  // listener. The chip shows either one as a deduction, with a minus sign.
  for (auto [tip, text] : {std::pair{AlertVipTip::show("x", "T", 3), "-300"},
                           std::pair{AlertVipTip::show("x", "T", 3, nullptr, 120), "-120"}}) {
    root->popupLayer()->addChild(tip);
    frame(1);
    ASSERT_TRUE(tip->chip());
    EXPECT_EQ(tip->chip()->text()->text(), text);
    EXPECT_EQ(tip->chip()->icon(), "ui/icon/c_2.png");
  }
}

}  // namespace
