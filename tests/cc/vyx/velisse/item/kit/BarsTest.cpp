/*
 * Checks how bars and number labels turn a value into pixels, colours and text. The plain bar is
 * drawn into a bitmap and read pixel by pixel. The framed bars, labels and streak badge join the
 * stage during the tests, and values set before and after that moment show which are kept and
 * which are lost. The streak rates come from the sys_role table, which its test fills and later
 * replaces.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/item/kit/BarColorItem.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/HitItem.h"
#include "cc/vyx/velisse/item/kit/MultiBarItem.h"
#include "cc/vyx/velisse/item/kit/PercentItem.h"
#include "cc/vyx/velisse/item/kit/PercentTxtItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/support/Tables.h"

using namespace cc::vyx::velisse::item;

namespace {

class Bars : public velisse_test::KitTest {
 protected:
  // Each call draws the bar afresh on a transparent bitmap, so it shows the bar's present state.
  // Pixels come back with alpha on top, hence the leading FF on six-digit colours.
  static std::uint32_t pixel(BarColorItem& bar, int x, int y) {
    platform::BitmapData out(int(bar.width()), int(bar.height()), true, 0);
    out.draw(bar);
    return out.getPixel32(x, y);
  }
};

}  // namespace

TEST_F(Bars, FillsAndBandsAreCutToWholePixels) {
  BarColorItem bar(300, 14, 0xFF0000, 0x0000FF, true, true);
  // One percent of 300 is 3 columns, 0 to 2, so column 3 already shows the back colour; at 50 the
  // fill ends at column 149. Row 6 lies between the shaded bands.
  bar.setPercent(1);
  EXPECT_EQ(pixel(bar, 2, 6), 0xFFFF0000u);
  EXPECT_EQ(pixel(bar, 3, 6), 0xFF0000FFu);
  bar.setPercent(50);
  EXPECT_EQ(pixel(bar, 149, 6), 0xFFFF0000u);
  EXPECT_EQ(pixel(bar, 150, 6), 0xFF0000FFu);
  // Bands of 4 rows: light over the top, dark over the bottom.
  EXPECT_NE(pixel(bar, 100, 3), 0xFFFF0000u);
  EXPECT_EQ(pixel(bar, 100, 4), 0xFFFF0000u);
  EXPECT_EQ(pixel(bar, 100, 9), 0xFFFF0000u);
  EXPECT_NE(pixel(bar, 100, 10), 0xFFFF0000u);
  bar.setColor(0x00FF00);
  EXPECT_EQ(pixel(bar, 10, 6), 0xFF00FF00u);

  bar.setPercent(150);
  EXPECT_EQ(bar.percent(), 100);
  bar.setPercent(-5);
  EXPECT_EQ(bar.percent(), 0);
  // Set by name, a fraction is cut, not rounded: 42.9 becomes 42.
  bar.setProperty("percent", 42.9);
  EXPECT_EQ(bar.getProperty("percent").toNumber(), 42);
}

TEST_F(Bars, FramedBarsLimitOrKeepTheirValueAndTakeTheColoursOfTheirTier) {
  auto exp = std::make_shared<ExpBarItem>(0xFD674F);
  // The value waits until the bar is built and is limited only then, from 120 to 100.
  exp->setPercent(120);
  EXPECT_EQ(exp->percent(), 0);  // not built yet
  stage->addChild(exp);
  EXPECT_EQ(exp->percent(), 100);
  EXPECT_EQ(exp->width(), 279);
  EXPECT_EQ(exp->bar()->x(), 19);

  auto multi = std::make_shared<MultiBarItem>();
  multi->setPercent(250);
  stage->addChild(multi);
  struct Case {
    std::int32_t value;
    std::uint32_t back, fill;
    std::int32_t inner;
  };
  // The hundreds choose the colours and the rest fills the bar: 250 is tier 2 with 50, 399 tier 3
  // with 99. A tier's back is the fill of the tier before, as 0xFFFF00 shows. 450 lies above the
  // tiers and takes the lowest colours with a full bar; -30 takes them with an empty one.
  for (Case c : {Case{250, 0x00CCFF, 0xFFFF00, 50}, Case{399, 0xFFFF00, 0xFF0000, 99},
                 Case{50, 0x516F87, 0x00FF00, 50}, Case{450, 0x516F87, 0x00FF00, 100},
                 Case{-30, 0x516F87, 0x00FF00, 0}}) {
    multi->setPercent(c.value);
    // Unlike ExpBarItem, the outer value is kept unlimited; only the inner bar's is held to 0 to
    // 100.
    EXPECT_EQ(multi->percent(), c.value);
    EXPECT_EQ(multi->bar()->backColor(), c.back) << c.value;
    EXPECT_EQ(multi->bar()->color(), c.fill) << c.value;
    EXPECT_EQ(multi->bar()->percent(), c.inner) << c.value;
  }
}

TEST_F(Bars, PercentLabelsWidthsAndTexts) {
  auto percent = std::make_shared<PercentItem>();
  stage->addChild(percent);
  EXPECT_EQ(percent->number()->value(), "0%");
  percent->setValue(85);
  EXPECT_EQ(percent->number()->value(), "85%");
  EXPECT_EQ(percent->width(), 139);
  EXPECT_EQ(percent->number()->x(), 60);

  PercentTxtItem steps;
  steps.setValue("3/10");
  // The width is known without the item ever joining the stage.
  EXPECT_EQ(steps.width(), 157);

  auto gain = std::make_shared<ExpItem>();
  gain->setValue("Exp+30");
  stage->addChild(gain);
  EXPECT_EQ(gain->text()->text(), "Exp+30");
}

TEST_F(Bars, StreakBadgeTakesTheStreaksRate) {
  velisse_test::addTable("sys_role", {"id", "win_reward_rate"}, {{"1", "300:950:2590:x"}});
  struct Case {
    std::int32_t streak, bonus;
  };
  // The streak picks a field by position and a hundredth of it, cut down, is the bonus: 950 gives
  // 9, 2590 gives 25. Field 4 is no number, 5 is past the end, and 0 or less picks none, so all of
  // these give 0.
  for (Case c :
       {Case{1, 3}, Case{2, 9}, Case{3, 25}, Case{4, 0}, Case{5, 0}, Case{0, 0}, Case{-2, 0}})
    EXPECT_EQ(HitItem::bonus(c.streak), c.bonus) << c.streak;

  auto badge = std::make_shared<HitItem>();
  badge->setValue(3);  // before the stage: lost
  stage->addChild(badge);
  EXPECT_EQ(badge->count()->text(), "0");
  EXPECT_EQ(badge->count()->rotation(), 15);
  badge->setValue(3);
  EXPECT_EQ(badge->count()->text(), "3");
  EXPECT_EQ(badge->rate()->text(), "25%奖励");

  // The old table is dropped before the new one is added. The badge looks its rate up on each
  // setValue, so the one already built shows the change.
  vorn::data::DataManager::dispose(true);
  velisse_test::addTable("sys_role", {"id", "win_reward_rate"}, {{"1", ""}});
  EXPECT_EQ(HitItem::bonus(1), 0);
  badge->setValue(1);
  EXPECT_EQ(badge->rate()->text(), "0%奖励");
}
