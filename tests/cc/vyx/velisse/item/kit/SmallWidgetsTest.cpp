/*
 * Puts the small kit widgets on a fixture stage and checks their geometry, their texts and the
 * signals they send. Where a test needs a picture, it writes the file before the widget that shows
 * it is built, then waits with until() because the picture arrives later. Taps are given in stage
 * coordinates, so they rely on the widget staying at the stage's origin, where the tests leave it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/item/kit/CheckboxItem.h"
#include "cc/vyx/velisse/item/kit/EItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/MapItem.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/StarBarItem.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"
#include "cc/vyx/velisse/item/kit/TitleItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "platform/display/GlowFilter.h"

using namespace cc::vyx::velisse::item;

namespace {

class SmallWidgets : public velisse_test::KitTest {};

// Whether the dot drawing covers a point of the bar.
bool drawnAt(const PagesBar& bar, double x, double y) {
  // The last argument asks for the drawn shape instead of the bounding box; otherwise the gaps
  // between the dots would count as hits. The bar's own position is added because hitTestPoint
  // does not take local coordinates.
  return bar.hitTestPoint(bar.x() + x, bar.y() + y, true);
}

}  // namespace

TEST_F(SmallWidgets, TitleBarSpansTheStageAndItsCloseButtonStepsBack) {
  writePicture("ui/button/close.png", 80, 80, 0xFFFF0000);
  writePicture("ui/item/bar_back_1.png", 628, 62, 0xFF0000FF);
  auto title = std::make_shared<TitleItem>("背包");
  EXPECT_EQ(title->width(), 580);
  EXPECT_EQ(title->height(), 82);
  stage->addChild(title);
  ASSERT_TRUE(title->closeButton());
  EXPECT_EQ(title->closeButton()->x(), 495);
  EXPECT_EQ(title->text()->text(), "背包");
  // The title sits centred across the bar.
  EXPECT_NEAR(title->text()->x() + title->text()->width() / 2, 290, 1);
  // The button has no width until its picture is loaded, so the taps below must wait for it.
  ASSERT_TRUE(until([&] { return title->closeButton()->upState()->width() > 0; }));

  // The button starts at x 495 and its picture is 80 wide, so 500 falls just inside. Two taps must
  // give two commands: the first does not disable the button.
  tap(500, 10);
  tap(500, 10);
  EXPECT_EQ(navigator->flows, (std::vector<int>{257, 257}));
  title->setTitle("商店");
  EXPECT_EQ(title->text()->text(), "商店");

  // Without a navigator the tap does nothing.
  cc::vyx::velisse::Command::setNavigator({});
  tap(500, 10);
  // The fixture still holds its own navigator, so an unchanged count of 2 shows that the third tap
  // never reached it.
  EXPECT_EQ(navigator->flows.size(), 2u);
}

TEST_F(SmallWidgets, PageDotsShowTheCurrentPageAndItsNeighbours) {
  auto bar = std::make_shared<PagesBar>(3, 1, std::vector<std::uint32_t>{0x333333}, 0xFFD500, 35);
  // Each further page adds the gap of 35: 89 for three pages, 54 for two.
  EXPECT_EQ(bar->width(), 89);
  EXPECT_EQ(bar->height(), 16);
  // Dot centres at x 8, 43, 78: the current one has radius 8, its neighbours 6.
  EXPECT_TRUE(drawnAt(*bar, 43 + 7, 5));
  // The probe offsets tell the three dot sizes apart: 7 fits only inside radius 8, 5.5 fits inside
  // 6 but not 5, and 4.5 fits inside them all.
  EXPECT_FALSE(drawnAt(*bar, 8 + 7, 5));
  EXPECT_TRUE(drawnAt(*bar, 8 + 5.5, 5));
  EXPECT_TRUE(drawnAt(*bar, 78 + 5.5, 5));
  bar->setIndex(0);
  EXPECT_FALSE(drawnAt(*bar, 78 + 5.5, 5));  // now a plain dot of radius 5
  EXPECT_TRUE(drawnAt(*bar, 78 + 4.5, 5));

  // A count at or below the index moves the index to the last page.
  bar->setIndex(2);
  bar->setCount(2);
  EXPECT_EQ(bar->index(), 1);
  EXPECT_EQ(bar->width(), 54);
  bar->setCount(0);
  EXPECT_EQ(bar->index(), 0);
  EXPECT_FALSE(drawnAt(*bar, 8, 5));
  // An index set directly is kept: no dot is current.
  bar->setCount(3);
  bar->setIndex(7);
  EXPECT_EQ(bar->index(), 7);
  EXPECT_FALSE(drawnAt(*bar, 78 + 5.5, 5));
  EXPECT_TRUE(drawnAt(*bar, 78 + 4.5, 5));
}

TEST_F(SmallWidgets, StarRowsAreCentredAndRebuiltOnlyOnChange) {
  StarItem stars;
  stars.setStar(3);
  ASSERT_EQ(stars.numChildren(), 3);
  // Stars stand 36 apart and the first starts at (5 - n) * 18: 3 stars start at 36, 6 stars at
  // -18.
  EXPECT_EQ(stars.getChildAt(0)->x(), 36);
  EXPECT_EQ(stars.getChildAt(2)->x(), 108);
  auto first = stars.getChildAt(0);
  stars.setStar(3);
  // The same child object means the row was left alone; a rebuild would have made new stars.
  EXPECT_EQ(stars.getChildAt(0), first);
  stars.setStar(6);
  EXPECT_EQ(stars.getChildAt(0)->x(), -18);  // more than five start left of the widget
  stars.setStar(0);
  EXPECT_EQ(stars.numChildren(), 0);
  StarItem left("left");
  left.setStar(2);
  // Centred, two stars would start at 54; "left" starts the row at 0.
  EXPECT_EQ(left.getChildAt(0)->x(), 0);
}

TEST_F(SmallWidgets, StarBarSendsCheckboxAllAfterTheBoxTurnedOver) {
  writePicture("ui/zh-CN/item/checkbox_all.png", 110, 44, 0xFF00FF00);
  auto bar = std::make_shared<StarBarItem>();
  bar->setStar(4);
  stage->addChild(bar);
  ASSERT_TRUE(bar->checkbox());
  auto box = std::dynamic_pointer_cast<Image>(bar->checkbox()->getChildAt(0));
  ASSERT_TRUE(until([&] { return box->bitmap() != nullptr; }));
  EXPECT_EQ(bar->stars()->star(), 4);
  EXPECT_EQ(bar->stars()->y(), 5);
  EXPECT_EQ(bar->checkbox()->x(), 385);
  std::vector<bool> seen;
  // The state is read inside the listener because only there does it prove the order: the box has
  // to turn over before the event goes out.
  bar->addEventListener("checkbox_all", platform::makeListener([&](platform::Event&) {
                          seen.push_back(bar->cheched());
                        }));
  tap(400, 20);
  tap(400, 20);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(bar->checkbox()->tick()->visible());
  bar->checkbox()->setCheched(true);
  EXPECT_TRUE(bar->checkbox()->tick()->visible());

  auto plain = std::make_shared<StarBarItem>(false);
  stage->addChild(plain);
  // Without a checkbox, cheched() still has to answer, and answers false.
  EXPECT_FALSE(plain->checkbox());
  EXPECT_FALSE(plain->cheched());
}

TEST_F(SmallWidgets, EBadgeAndScenePicture) {
  auto badge = std::make_shared<EItem>();
  stage->addChild(badge);
  EXPECT_EQ(badge->text()->text(), "E");
  EXPECT_TRUE(badge->text()->format().bold);
  auto filters = badge->text()->filters();
  ASSERT_EQ(filters.size(), 1u);
  auto glow = std::dynamic_pointer_cast<platform::GlowFilter>(filters[0]);
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->blurX(), 4);
  EXPECT_EQ(glow->color(), 0x2E4A00u);

  writePicture("ui/job/1.png", 300, 210, 0xFF00FF00);
  auto map = std::make_shared<MapItem>();
  map->setIcon("ui/job/1.png");
  map->setIcon("");
  stage->addChild(map);
  ASSERT_TRUE(map->picture());
  EXPECT_EQ(map->picture()->x(), 7);
  // The width matches the 300 pixels written above only once the load has finished, hence the
  // wait.
  ASSERT_TRUE(until([&] { return map->picture()->width() == 300; }));
}
