#include "cc/vyx/velisse/item/kit/SlipsItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/support/Pictures.h"
#include "cc/vyx/velisse/support/Scrollers.h"

using cc::vyx::velisse::item::SlipItem;
using cc::vyx::velisse::item::SlipsItem;
using velisse_test::box;
using velisse_test::EventCount;

namespace {

// The leaderboard's list: a vertical 474 x 341 window onto 20 rows of 40 pixels, 15 pages.
class SlipsItemTest : public velisse_test::ScrollerFixture {
 protected:
  std::shared_ptr<SlipsItem> list(int count = 15, int rows = 20) {
    auto l = std::make_shared<SlipsItem>(SlipItem::DIRECTION_VERTICAL,
                                         platform::Rectangle(0, 0, 474, 341));
    l->setCount(count);
    stage->addChild(l);
    for (int i = 0; i < rows; ++i) {
      auto row = box(400, 40);
      row->setY(i * 40);
      l->addChild(row);
    }
    frames(200);
    return l;
  }
  void settle() { frames(400); }
  // A sideways swipe: the 6-pixel move that begins the drag, then two moves.
  void swipe(double dx) { drag(200, 200, dx, 0, 3, 16); }
};

}  // namespace

TEST_F(SlipsItemTest, SidewaysSwipesStepThePageWithinCountAndSendCompleteAtRelease) {
  struct Case {
    int count;
    int from;
    double dx;
    int page;
  };
  const Case cases[] = {{15, 0, -90, 1}, {15, 5, 90, 4},   {15, 14, -90, 14},
                        {15, 0, 90, 0},  {15, 3, -900, 4},  // one step, however far
                        {0, 0, -90, 0},  {1, 0, -90, 0}};
  for (const auto& c : cases) {
    auto l = list(c.count);
    for (int i = 0; i < c.from; ++i) swipe(-90), settle();
    ASSERT_EQ(l->indexX(), c.from);
    EventCount completes(*l, "complete");
    swipe(c.dx);
    EXPECT_EQ(l->indexX(), c.page) << c.count << " " << c.from << " " << c.dx;
    EXPECT_EQ(completes.n, 1);
    EXPECT_TRUE(l->horizontalOn());
    settle();  // the settle of a horizontal gesture sends nothing and frees the lock
    EXPECT_EQ(completes.n, 1);
    EXPECT_EQ(l->contentLayer()->x(), 0);
    EXPECT_FALSE(l->horizontalOn());
    EXPECT_TRUE(l->verticalOn());
    l->remove();
  }
}

TEST_F(SlipsItemTest, TheLockTurnsHorizontalOnceAndStaysUntilTheSettle) {
  auto l = list();
  EventCount completes(*l, "complete");
  down(200, 200);
  moveTo(200, 210);  // begins the drag and moves nothing
  EXPECT_TRUE(l->dragging());
  frame();
  moveTo(200, 250);
  EXPECT_EQ(l->contentLayer()->y(), 20);  // past the start: half
  EXPECT_TRUE(l->verticalOn());
  frame();
  moveTo(260, 260);  // more sideways than down
  EXPECT_TRUE(l->horizontalOn());
  EXPECT_FALSE(l->verticalOn());
  frame();
  moveTo(262, 400);  // now mostly down, but the lock holds
  EXPECT_TRUE(l->horizontalOn());
  EXPECT_EQ(l->contentLayer()->y(), 20);
  up(262, 400);
  // The recorded points went further down than sideways: no page step.
  EXPECT_EQ(l->indexX(), 0);
  EXPECT_EQ(completes.n, 0);

  // A press that interrupts the settle leaves the lock horizontal.
  frame();
  down(200, 200);
  EXPECT_TRUE(l->horizontalOn());
  moveTo(200, 300);  // only a sideways move can begin this drag
  EXPECT_FALSE(l->dragging());
  moveTo(207, 300);
  EXPECT_TRUE(l->dragging());
  frame();
  moveTo(207, 320);  // and it stays sideways
  EXPECT_TRUE(l->horizontalOn());
  up(207, 320);
  settle();
  EXPECT_TRUE(l->verticalOn());
  EXPECT_EQ(completes.n, 0);
}

TEST_F(SlipsItemTest, AVerticalDragGlidesOnItsAverageSpeedAndCompletesOnceAtTheSettle) {
  auto l = list();
  EventCount completes(*l, "complete");
  down(200, 300);
  moveTo(200, 294);
  for (int i = 1; i <= 10; ++i) {
    frame(200);  // slow: two seconds in all, every point kept
    moveTo(200, 294 - 10 * i);
  }
  up(200, 194);
  // 90 pixels between the first and last recorded points over 1800 ms.
  EXPECT_DOUBLE_EQ(l->speed().y, -90 / (1800.0 / 15));
  EXPECT_EQ(completes.n, 0);
  settle();
  EXPECT_EQ(completes.n, 1);
  EXPECT_LT(l->contentLayer()->y(), -100);

  // A quick flick with one recorded move: no speed, but it springs back and frees the lock.
  down(200, 200);
  moveTo(300, 200);
  moveTo(400, 210);
  up(400, 210);
  EXPECT_TRUE(l->horizontalOn());
  EXPECT_EQ(l->speed().x, 0);
  settle();
  EXPECT_EQ(l->contentLayer()->x(), 0);
  EXPECT_TRUE(l->verticalOn());
}

TEST_F(SlipsItemTest, RemoveChildrenGoesBackToTheTopAndAddChildRecomputesAtOnce) {
  auto l = list();
  drag(200, 300, 0, -200, 4, 30);
  settle();
  ASSERT_LT(l->contentLayer()->y(), -100);
  EXPECT_EQ(l->minY(), 341 - 800);

  l->removeChildren();
  EXPECT_EQ(l->contentLayer()->y(), 0);
  EXPECT_EQ(l->tracked().y, 0);
  EXPECT_EQ(l->minY(), 341 - 800);  // not recomputed
  l->addChild(box(400, 500));
  EXPECT_EQ(l->minY(), 341 - 500);
  settle();
  EXPECT_EQ(l->contentLayer()->y(), 0);

  // Only a vertical bar, always shown, with a yellow thumb.
  EXPECT_FALSE(l->horizontalBar());
  ASSERT_TRUE(l->verticalBar());
  EXPECT_TRUE(l->verticalBar()->visible());
  EXPECT_EQ(l->thumb(true).second, 341.0 * 341 / 500);
}
