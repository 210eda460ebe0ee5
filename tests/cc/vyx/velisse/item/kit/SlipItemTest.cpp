#include "cc/vyx/velisse/item/kit/SlipItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/support/Pictures.h"
#include "cc/vyx/velisse/support/Scrollers.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "vorn/utils/ThreadManager.h"

using cc::vyx::velisse::item::Button;
using cc::vyx::velisse::item::SlipItem;
using velisse_test::box;
using velisse_test::EventCount;

namespace {

// A vertical 400 x 300 window at the stage's origin onto ten 60-pixel rows (600 pixels).
class SlipItemTest : public velisse_test::ScrollerFixture {
 protected:
  std::shared_ptr<SlipItem> list(int rows = 10, unsigned direction = SlipItem::DIRECTION_VERTICAL,
                                 platform::Rectangle view = {0, 0, 400, 300}) {
    auto l = std::make_shared<SlipItem>(direction, view);
    stage->addChild(l);
    for (int i = 0; i < rows; ++i) {
      auto row = box(400, 60);
      row->setY(i * 60);
      l->addChild(row);
    }
    return l;
  }
  double y(const std::shared_ptr<SlipItem>& l) { return l->contentLayer()->y(); }
  bool onPump(const std::shared_ptr<SlipItem>& l) {
    return vorn::utils::ThreadManager::contains(l);
  }
  void settle() { frames(400); }
};

}  // namespace

TEST_F(SlipItemTest, AFlingGlidesWithTheLastSpeedPerFrameAndSettlesWithOneComplete) {
  auto l = list();
  settle();
  EventCount completes(*l, "complete");
  down(200, 200);
  moveTo(200, 194);  // 6 pixels: the drag begins here, nothing jumps
  EXPECT_TRUE(l->dragging());
  EXPECT_EQ(y(l), 0);
  for (int i = 1; i <= 3; ++i) {
    frame(10);
    moveTo(200, 194 - 10 * i);
  }
  up(200, 164);
  // 30 pixels in 30 ms: 15 pixels per 15 ms, added once per frame and slowed by 0.95.
  EXPECT_EQ(l->speed().y, -15);
  EXPECT_EQ(y(l), -30);
  frame();
  EXPECT_DOUBLE_EQ(y(l), -45);
  EXPECT_DOUBLE_EQ(l->speed().y, -14.25);
  settle();
  EXPECT_FALSE(onPump(l));
  EXPECT_EQ(completes.n, 1);
  EXPECT_LT(y(l), -250);
  EXPECT_GE(y(l), -300);

  // Harder: past the end, braked by the spring and brought back exactly onto the end.
  drag(200, 250, 0, -200, 4, 10);
  settle();
  EXPECT_EQ(y(l), -300);
  EXPECT_EQ(completes.n, 2);
}

TEST_F(SlipItemTest, NoGlideWithoutTwoTimedPointsThatSpanTime) {
  auto l = list();
  settle();
  // The finger rests 101 ms before lifting: every point is too old.
  down(200, 200);
  moveTo(200, 150);
  frame(16);
  moveTo(200, 120);
  frame(101);
  up(200, 120);
  EXPECT_EQ(l->speed().y, 0);
  settle();
  EXPECT_EQ(y(l), -30);

  // Every point in one millisecond.
  down(200, 200);
  moveTo(200, 190);
  moveTo(200, 100);
  up(200, 100);
  EXPECT_EQ(l->speed().y, 0);
  settle();
  EXPECT_EQ(y(l), -120);
}

TEST_F(SlipItemTest, TheRubberBandHalvesTheOvershootAndADragFromOutsideMovesAtHalfSpeed) {
  auto l = list();
  settle();
  down(200, 100);
  moveTo(200, 106);
  moveTo(200, 206);  // 100 past the start from inside the bounds
  EXPECT_EQ(y(l), 50);
  up(200, 206);
  frames(3);
  double out = y(l);
  ASSERT_GT(out, 0);
  // A tap stops the spring where it is, past the end.
  down(10, 10);
  frames(10);
  EXPECT_EQ(y(l), out);
  moveTo(10, 20);  // begins outside the bounds: half the finger's speed
  moveTo(10, 30);
  EXPECT_DOUBLE_EQ(y(l), out + 5);
  up(10, 30);
  settle();
  EXPECT_EQ(y(l), 0);

  auto shortList = list(2);  // 120 pixels in 300: always half speed, always back to 0
  settle();
  down(200, 200);
  moveTo(200, 190);
  moveTo(200, 90);
  EXPECT_EQ(shortList->contentLayer()->y(), -50);
  up(200, 90);
  settle();
  EXPECT_EQ(shortList->contentLayer()->y(), 0);
}

TEST_F(SlipItemTest, BarsShowWhileDraggingAndHide300msAfterTheSettleWithThumbsNeverTooShort) {
  auto l = list(20, SlipItem::DIRECTION_VERTICAL);  // 1200 pixels
  settle();
  auto bar = l->verticalBar();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(l->horizontalBar());
  EXPECT_FALSE(bar->visible());
  EXPECT_EQ(bar->x(), 400 - 5 - 2);

  down(200, 200);
  moveTo(200, 190);
  EXPECT_TRUE(bar->visible());
  moveTo(200, 90);
  // 300 * 300 / 1200 = 75 long, at 300 * 100 / 1200.
  EXPECT_EQ(l->thumb(true), (std::pair<double, double>{25, 75}));
  frame(200);
  up(200, 90);
  settle();
  EXPECT_EQ(y(l), -100);
  frame(299);
  EXPECT_FALSE(bar->visible());  // the settle came within the 400 frames before

  drag(200, 200, 0, 50, 2, 200);  // settles at once ...
  frames(1);
  frame(200);
  drag(200, 200, 0, 10, 2, 1);  // ... and a drag within 300 ms keeps the bars
  EXPECT_TRUE(bar->visible());

  down(200, 0);
  moveTo(200, 10);
  moveTo(200, 2000);  // far past the start
  EXPECT_EQ(l->thumb(true), (std::pair<double, double>{0, 5}));
  moveTo(200, -4000);  // far past the end
  EXPECT_EQ(l->thumb(true), (std::pair<double, double>{295, 5}));
  up(200, -4000);

  l->setAutoBarEnable(false);
  EXPECT_TRUE(bar->visible());
  l->setBarEnable(false);
  EXPECT_FALSE(l->verticalBar());
}

TEST_F(SlipItemTest, RowsRecomputeTheBoundsAndRemoveChildrenKeepsThePosition) {
  auto l = list();
  EventCount completes(*l, "complete");
  EXPECT_TRUE(onPump(l));
  settle();
  EXPECT_EQ(completes.n, 1);
  EXPECT_EQ(l->minY(), -300);
  drag(200, 250, 0, -200, 4, 30);
  settle();
  double at = y(l);
  ASSERT_LT(at, -150);

  l->removeChildren();
  EXPECT_EQ(l->numChildren(), 0);
  EXPECT_EQ(y(l), at);
  EXPECT_EQ(l->minY(), -300);
  auto row = std::make_shared<platform::Sprite>();
  row->addChild(box(400, 100));
  l->addChild(row);
  EXPECT_EQ(l->minY(), 200);
  settle();
  EXPECT_EQ(y(l), 0);  // springs into the new bounds
  EXPECT_EQ(completes.n, 3);

  // The row's first later addition recomputes once more, the next ones do not.
  row->addChild(box(400, 500));
  EXPECT_EQ(l->minY(), -200);
  row->addChild(box(400, 900));
  EXPECT_EQ(l->minY(), -200);

  // Twice added, or removed when absent: nothing changes.
  settle();
  int before = completes.n;
  EXPECT_EQ(l->addChild(row), row);
  EXPECT_EQ(l->numChildren(), 1);
  EXPECT_FALSE(onPump(l));
  EXPECT_EQ(l->removeChild(box(1, 1)), nullptr);
  EXPECT_EQ(l->removeChildAt(5), nullptr);
  EXPECT_FALSE(onPump(l));
  EXPECT_EQ(completes.n, before);
  l->removeChild(row);
  EXPECT_EQ(l->minY(), 300);
}

TEST_F(SlipItemTest, EveryListHearsEveryPressAndRowsTakeNoClickWhileDragging) {
  auto l = list(10, SlipItem::DIRECTION_AUTO);
  auto other = list(0, SlipItem::DIRECTION_HORIZONTAL, {0, 0, 300, 100});
  other->setY(400);
  other->addChild(box(900, 100));
  settle();
  auto button = std::make_shared<Button>(box(100, 100));
  l->addChild(button);
  EventCount clicks(*button, platform::MouseEvent::CLICK);
  down(50, 50);
  up(50, 50);
  EXPECT_EQ(clicks.n, 1);
  down(50, 50);
  moveTo(30, 30);
  moveTo(50, 50);
  up(50, 50);
  EXPECT_EQ(clicks.n, 1);
  settle();

  down(600, 1000);  // outside both windows
  moveTo(590, 990);
  moveTo(500, 900);
  EXPECT_EQ(other->contentLayer()->x(), -90);
  EXPECT_EQ(other->contentLayer()->y(), 0);
  EXPECT_EQ(y(l), -90);
  stage->injectMouseLeave();  // a release
  EXPECT_FALSE(l->dragging());
  EXPECT_FALSE(other->dragging());
  moveTo(0, 0);
  EXPECT_EQ(y(l), -90);
}

TEST_F(SlipItemTest, BadViewsAndDisposeLeaveNothingRunning) {
  auto empty = list(3, SlipItem::DIRECTION_VERTICAL, {0, 0, -10, 300});
  EXPECT_EQ(empty->viewRect().width, 0);
  settle();
  drag(200, 200, 0, -100);
  settle();
  EXPECT_EQ(empty->contentLayer()->y(), 0);  // a window of no size scrolls nothing

  auto l = list();
  EventCount completes(*l, "complete");
  settle();
  drag(200, 250, 0, -100, 4, 10);
  frame();
  l->remove();
  EXPECT_FALSE(onPump(l));
  settle();
  drag(200, 250, 0, -100);
  EXPECT_EQ(completes.n, 1);

  // Gone without dispose(): the stage's events reach nothing.
  auto gone = list();
  drag(200, 250, 0, -100, 4, 10);
  stage->removeChildren();
  gone.reset();
  drag(200, 250, 0, -100);
  settle();
}
