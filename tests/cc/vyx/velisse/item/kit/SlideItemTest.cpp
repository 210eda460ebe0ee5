/*
 * Drives page sliders with simulated presses, moves and releases and checks the page on which the
 * content comes to rest. A gesture becomes a drag after more than 10 pixels, the content then
 * follows the finger, and the release picks a page, clamps it to the bounds and slides there
 * before "complete" is sent. The slider listens to the whole stage, so sliders left on it also
 * react to later gestures. Time advances only through the frame helpers, which makes drag and
 * slide durations exact.
 */
#include "cc/vyx/velisse/item/kit/SlideItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/support/Pictures.h"
#include "cc/vyx/velisse/support/Scrollers.h"
#include "platform/display/MouseEvent.h"

using cc::vyx::velisse::item::Button;
using cc::vyx::velisse::item::SlideItem;
using velisse_test::box;
using velisse_test::EventCount;

namespace {

// A 500 x 400 window of 500-pixel pages at (0, 100) on the stage.
class SlideItemTest : public velisse_test::ScrollerFixture {
 protected:
  // With 0 pages the count stays 0, and the bounds are taken from whatever content the test adds
  // itself.
  std::shared_ptr<SlideItem> slider(int pages, double pageWidth = 500, unsigned direction = 1) {
    auto s = std::make_shared<SlideItem>(direction, platform::Rectangle(0, 0, 500, 400),
                                         platform::Rectangle(0, 0, pageWidth, 400));
    s->setY(100);
    stage->addChild(s);
    for (int i = 0; i < pages; ++i) {
      auto page = box(500, 400);
      page->setX(i * 500);
      s->addChild(page);
    }
    s->setCount(pages);
    return s;
  }
  // Passes the threshold with a 20-pixel move, then moves `dx` from there over `ms`, releases.
  void swipe(double dx, double ms = 100, double y = 300) {
    // The drag's origin is 270, where the threshold is passed, so the content moves by exactly dx.
    // The wait before the last move gives the drag its duration, which the slide after the release
    // reuses.
    down(250, y);
    frame(16);
    moveTo(270, y);
    frame(ms);
    moveTo(270 + dx, y);
    up(270 + dx, y);
  }
  // One second in all, twice the longest drag that is settled with it.
  void settle() { frames(20, 50); }
};

// A popup that builds its page slider in its own init(), as the menu and the help pages do.
class PagedItem : public cc::vyx::velisse::item::Item {
 public:
  std::shared_ptr<SlideItem> slider;

 protected:
  void init() override {
    Item::init();
    slider = std::make_shared<SlideItem>(1, platform::Rectangle(0, 0, 500, 400),
                                         platform::Rectangle(0, 0, 500, 400));
    slider->setY(100);
    addChild(slider);
    for (int i = 0; i < 3; ++i) {
      auto page = box(500, 400);
      page->setX(i * 500);
      slider->addChild(page);
    }
    slider->setCount(3);
  }
};

}  // namespace

// The slider gets its pages while its parent is still being built, and building the slider itself
// must not drop them.
TEST_F(SlideItemTest, ASliderFilledInItsParentsInitKeepsItsPages) {
  auto paged = std::make_shared<PagedItem>();
  stage->addChild(paged);
  ASSERT_NE(paged->slider, nullptr);
  EXPECT_EQ(paged->slider->numChildren(), 3);
  swipe(-300);
  settle();
  EXPECT_EQ(paged->slider->index(), 1);
  EXPECT_EQ(paged->slider->contentLayer()->x(), -500);
}

TEST_F(SlideItemTest, TheSwipeRuleTurnsWholePagesWithinTheBounds) {
  struct Case {
    int startPage;
    double dx;
    int page;
  };
  // A further page turns with each started page of which a fifth, 100 pixels, is passed: 99 stays,
  // 100 turns one, 599 still one and 600 two.
  const Case cases[] = {
      {0, -100, 1},  {0, -99, 0}, {0, -600, 2},
      {0, -599, 1},  {3, 350, 2}, {0, 300, 0},  // right from the first page
      {4, -300, 4},                             // left from the last
      {1, -2600, 4},                            // far past the last page
  };
  for (const auto& c : cases) {
    auto s = slider(5);
    // Starts the gesture from this page without swiping there first.
    s->contentLayer()->setX(-500.0 * c.startPage);
    EventCount completes(*s, "complete");
    swipe(c.dx);
    settle();
    EXPECT_EQ(s->index(), c.page) << c.startPage << " " << c.dx;
    EXPECT_EQ(s->contentLayer()->x(), -500.0 * c.page) << c.startPage << " " << c.dx;
    // A release that turns no page still sends one "complete".
    EXPECT_EQ(completes.n, 1) << c.startPage << " " << c.dx;
    // The slider would otherwise hear the next case's swipe too.
    s->remove();
  }
}

TEST_F(SlideItemTest, TheContentFollowsTheFingerFromWhereTheThresholdWasPassed) {
  auto s = slider(3);
  down(250, 900);  // outside the window: the whole stage counts
  moveTo(260, 900);
  EXPECT_FALSE(s->dragging());  // 10 pixels is not more than 10
  moveTo(261, 900);
  EXPECT_TRUE(s->dragging());
  // Passing the threshold only sets the origin to 261; the pixels spent on it are not made up, so
  // the content does not jump.
  EXPECT_EQ(s->contentLayer()->x(), 0);
  moveTo(361, 950);  // past the first page, and vertical moves do not count horizontally
  EXPECT_EQ(s->contentLayer()->x(), 100);
  EXPECT_EQ(s->contentLayer()->y(), 0);
  frame(200);
  // 61 - 261 = -200, which is enough for one page.
  moveTo(61, 900);
  up(61, 900);
  settle();
  EXPECT_EQ(s->index(), 1);
}

TEST_F(SlideItemTest, ASlideAsLongAsTheDragEasesOutAndAReleaseInTheSameMillisecondLandsAtOnce) {
  auto s = slider(3);
  EventCount completes(*s, "complete");
  // The release leaves the content at -200 with 300 pixels to go to page 1, and the slide takes
  // the drag's 1000 ms.
  swipe(-200, 1000);
  frame(500);
  // Half of the second from -200: the quintic ease-out is 1 - 0.5^5 of the way.
  EXPECT_NEAR(s->contentLayer()->x(), -200 - 300 * (1 - 1.0 / 32), 1e-6);
  EXPECT_EQ(completes.n, 0);
  frame(600);
  EXPECT_EQ(completes.n, 1);

  down(250, 300);
  // The origin becomes 230, so the content goes from -500 to -730, and 230 pixels turn one page,
  // to -1000.
  moveTo(230, 300);
  moveTo(0, 300);
  up(0, 300);  // no time between the drag's start and its release
  EXPECT_EQ(s->contentLayer()->x(), -1000);
  EXPECT_EQ(s->index(), 2);
  EXPECT_EQ(completes.n, 2);
}

TEST_F(SlideItemTest, APressDuringASlideCompletesItAndTurnsNoPageByItself) {
  auto s = slider(3);
  EventCount completes(*s, "complete");
  swipe(-200, 500);
  frame(16);
  // The press lies outside the window and still ends the slide at its target, not where the
  // content happened to be.
  down(10, 10);
  EXPECT_EQ(completes.n, 1);
  EXPECT_EQ(s->index(), 1);
  EXPECT_EQ(s->contentLayer()->x(), -500);
  up(10, 10);
  settle();
  // A press and release without a drag starts no slide, so no second "complete" follows.
  EXPECT_EQ(completes.n, 1);
  EXPECT_EQ(s->contentLayer()->x(), -500);
}

TEST_F(SlideItemTest, TouchedOnlyGuardsTheStartOfAGesture) {
  auto s = slider(3);
  s->setTouched(false);
  swipe(-200);
  settle();
  EXPECT_EQ(s->index(), 0);
  EXPECT_EQ(s->contentLayer()->x(), 0);

  s->setTouched(true);
  down(250, 300);
  moveTo(270, 300);
  // The drag has already begun, so it runs to its end and its 200 pixels turn the page.
  s->setTouched(false);
  frame(100);
  moveTo(70, 300);
  up(70, 300);
  settle();
  EXPECT_EQ(s->index(), 1);
}

TEST_F(SlideItemTest, BoundsComeFromTheCountOrElseFromTheContentWidth) {
  auto s = slider(0);
  s->addChild(box(300, 400));  // narrower than the window: pinned at 0
  // The bound is the window less the content, 500 - 300. A positive result means that there is
  // nothing to scroll.
  EXPECT_EQ(s->minX(), 200);
  swipe(-400);
  settle();
  EXPECT_EQ(s->contentLayer()->x(), 0);
  EXPECT_EQ(s->index(), 0);

  auto wide = slider(4);
  wide->contentLayer()->setX(-1500);
  wide->setCount(2);  // the content stays beyond the new last page ...
  EXPECT_EQ(wide->contentLayer()->x(), -1500);
  // Two pages of 500 leave one page to scroll, hence -500; setCount() itself does not move the
  // content.
  EXPECT_EQ(wide->minX(), -500);
  swipe(-300);  // ... until the next release, which is clamped
  settle();
  EXPECT_EQ(wide->contentLayer()->x(), -500);
  EXPECT_EQ(wide->index(), 1);
}

TEST_F(SlideItemTest, APageWidthOfZeroTurnsNoPage) {
  // A negative page width counts as none here: the release slides back to where the drag began,
  // the index stays 0 and "complete" is still sent.
  auto s = slider(3, -20);
  s->contentLayer()->setX(-700);
  EventCount completes(*s, "complete");
  swipe(-400);
  settle();
  EXPECT_EQ(s->contentLayer()->x(), -700);
  EXPECT_EQ(s->index(), 0);
  EXPECT_EQ(completes.n, 1);
}

TEST_F(SlideItemTest, VerticalPagesArePickedFromTheTop) {
  auto s = slider(0, 500, SlideItem::VERTICAL);
  s->addChild(box(500, 1600));
  EXPECT_EQ(s->minY(), -1200);
  // 400-pixel pages: the page is trunc(dy / 240 + 0.5) from the top.
  for (auto [dy, y] :
       {std::pair{-100.0, 0.0}, {-300.0, 0.0}, {-700.0, -800.0}, {-2000.0, -1200.0}}) {
    s->contentLayer()->setY(0);
    down(250, 500);
    moveTo(250, 480);
    frame(100);
    moveTo(250, 480 + dy);
    up(250, 480 + dy);
    settle();
    EXPECT_EQ(s->contentLayer()->y(), y) << dy;
    EXPECT_EQ(s->contentLayer()->x(), 0);
  }
}

TEST_F(SlideItemTest, ARowTakesNoClickWhileTheSliderDragsAndTheWindowLeaveIsARelease) {
  auto s = slider(2);
  auto button = std::make_shared<Button>(box(100, 100));
  button->setX(100);
  button->setY(100);
  s->addChild(button);
  EventCount clicks(*button, platform::MouseEvent::CLICK);
  down(150, 250);
  up(150, 250);
  EXPECT_EQ(clicks.n, 1);

  // The finger returns to the point it pressed, over the button, but 20 pixels on the way made it
  // a drag, so no click follows.
  down(150, 250);
  moveTo(170, 250);
  moveTo(150, 250);
  up(150, 250);
  EXPECT_EQ(clicks.n, 1);

  // Counting can start here because the drag above took no time and has already landed.
  EventCount completes(*s, "complete");
  down(300, 250);
  moveTo(320, 250);
  frame(100);
  moveTo(120, 250);
  stage->injectMouseLeave();
  settle();
  EXPECT_EQ(completes.n, 1);
  EXPECT_EQ(s->index(), 1);
  EXPECT_FALSE(s->dragging());
}

TEST_F(SlideItemTest, DisposeStopsASlideSilentlyAndEndsTheListening) {
  auto s = slider(3);
  EventCount completes(*s, "complete");
  swipe(-200, 500);
  frame(16);
  s->remove();
  // Removal must stop the tween itself; otherwise it would go on moving the content and finish
  // with a "complete".
  EXPECT_FALSE(platform::Tweener::isTweening(s->contentLayer()));
  settle();
  swipe(-200);
  settle();
  EXPECT_EQ(completes.n, 0);
  EXPECT_FALSE(stage->hasEventListener(platform::MouseEvent::MOUSE_DOWN));

  // One that goes away without dispose() is never called.
  auto gone = slider(3);
  down(250, 300);
  moveTo(270, 300);
  // Gives up the test's reference while the drag is still open, and clearing the stage gives up
  // the other. The moves after that must run without reaching the slider.
  gone.reset();
  stage->removeChildren();
  moveTo(100, 300);
  up(100, 300);
  swipe(-200);
  settle();
}
