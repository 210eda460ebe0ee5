/*
 * Checks when a layout runs and which area it works on. A layout bound to a target listens for
 * resizes on it and on a view's pane, or on the stage when bound as root, and turns them into
 * requests. Requests merge until the next frame unless delayCall is off, while vaildLayout() runs
 * a pass directly. The recording subclass stores each area it receives, so the length of that list
 * is the number of passes.
 */
#include "vorn/ui/layout/Layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/geom/Rectangle.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/events/ResizeEvent.h"
#include "vorn/ui/containers/View.h"

using platform::Rectangle;
using vorn::events::ResizeEvent;
using vorn::ui::containers::View;
using vorn::ui::layout::Layout;

namespace {

// Records the areas it is handed and can size its target.
class Recorder : public Layout {
 public:
  using Layout::Layout;
  std::vector<Rectangle> areas;
  // NaN stands for no measured size; a test that wants the pass to resize the target sets both
  // fields first.
  double measureWidth = std::nan("");
  double measureHeight = std::nan("");

 protected:
  void layoutChildren(double x, double y, double w, double h) override {
    areas.emplace_back(x, y, w, h);
  }
  void measureChildren(double, double) override {
    Layout::measureChildren(measureWidth, measureHeight);
  }
};

// Imitates a child's report directly, so no real child is needed and no other event joins in.
void childResize(platform::EventDispatcher& on) {
  ResizeEvent e(ResizeEvent::CHILD_RESIZE);
  on.dispatchEvent(e);
}

class LayoutTest : public vorn::testing::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    view = std::make_shared<View>();
    view->setSize(300, 200, true);
    // Lets work pending from the new view finish before a test starts counting passes.
    frame();
  }
  std::shared_ptr<View> view;
};

}  // namespace

TEST_F(LayoutTest, WithoutATargetNothingIsLaidOut) {
  Recorder layout;
  layout.vaildLayout();
  layout.invalidateLayout();
  frame();
  EXPECT_TRUE(layout.areas.empty());
}

TEST_F(LayoutTest, DeferredRequestsMergeIntoOnePass) {
  auto layout = std::make_shared<Recorder>();
  // Binding alone causes no pass here. The three requests that follow, two on the layout and one
  // through the view, share the next frame.
  view->setLayout(layout);
  layout->invalidateLayout();
  layout->invalidateLayout();
  view->invalidateLayout();
  EXPECT_TRUE(layout->areas.empty());
  frame();
  frame();
  ASSERT_EQ(layout->areas.size(), 1u);
  EXPECT_EQ(layout->areas[0], Rectangle(0, 0, 300, 200));
}

TEST_F(LayoutTest, WithoutDelayEveryRequestIsAPass) {
  auto layout = std::make_shared<Recorder>();
  layout->delayCall = false;
  view->setLayout(layout);
  layout->invalidateLayout();
  layout->invalidateLayout();
  EXPECT_EQ(layout->areas.size(), 2u);
}

TEST_F(LayoutTest, ChildResizesCountOnlyWithAutoLayoutTargetResizesAlways) {
  auto layout = std::make_shared<Recorder>();
  layout->delayCall = false;
  view->setLayout(layout);
  // The view and its pane are both listened to, so each dispatch makes one pass.
  childResize(*view);
  childResize(*view->contentPane());
  EXPECT_EQ(layout->areas.size(), 2u);

  layout->autoLayout = false;
  childResize(*view);
  childResize(*view->contentPane());
  EXPECT_EQ(layout->areas.size(), 2u);
  // The target's own size change still counts with autoLayout off.
  view->setSize(100, 100);
  EXPECT_EQ(layout->areas.size(), 3u);
}

TEST_F(LayoutTest, ARootLayoutLaysOutTheStageInTheTargetsCoordinates) {
  auto layout = std::make_shared<Recorder>();
  layout->delayCall = false;
  stage->addChild(view);
  view->setX(100);
  view->setY(50);
  // As root, the area is the stage seen from the view: with the view at (100, 50), the stage's
  // corner lies at (-100, -50), and the size is the stage's 640 by 1136 instead of 300 by 200.
  view->setLayout(layout, true);
  EXPECT_TRUE(layout->isRoot());
  layout->vaildLayout();
  ASSERT_EQ(layout->areas.size(), 1u);
  EXPECT_EQ(layout->areas[0], Rectangle(-100, -50, 640, 1136));

  // The stage's resize asks for a pass; the view's own does not.
  view->setSize(10, 10);
  EXPECT_EQ(layout->areas.size(), 1u);
  stage->injectWindowSize(800, 600);
  ASSERT_EQ(layout->areas.size(), 2u);
  EXPECT_EQ(layout->areas[1], Rectangle(-100, -50, 800, 600));
}

TEST_F(LayoutTest, RebindingAndDestoryStopListeningToTheOldTarget) {
  auto layout = std::make_shared<Recorder>();
  layout->delayCall = false;
  view->setLayout(layout);
  auto other = std::make_shared<platform::Sprite>();
  // Setting a new target ends the listening on the old one, so neither a child resize nor a size
  // change of the view leads to a pass. A plain sprite works as target too.
  layout->setTarget(other);
  EXPECT_EQ(layout->target(), other);
  childResize(*view);
  view->setSize(50, 50);
  EXPECT_TRUE(layout->areas.empty());
  childResize(*other);
  EXPECT_EQ(layout->areas.size(), 1u);

  layout->destory();
  EXPECT_EQ(layout->target(), nullptr);
  childResize(*other);
  EXPECT_EQ(layout->areas.size(), 1u);
}

TEST_F(LayoutTest, MeasuringSizesAFrameworkTargetWithoutEvents) {
  auto layout = std::make_shared<Recorder>();
  layout->delayCall = false;
  view->setLayout(layout);
  int resizes = 0;
  view->addEventListener(ResizeEvent::RESIZE,
                         platform::makeListener([&](platform::Event&) { ++resizes; }));
  layout->measureWidth = 400;
  layout->measureHeight = 250;
  // The measured 400 by 250 replaces 300 by 200 silently. A RESIZE from inside the pass would
  // reach this undelayed layout as a new request.
  layout->vaildLayout();
  EXPECT_EQ(view->width(), 400);
  EXPECT_EQ(view->height(), 250);
  EXPECT_EQ(resizes, 0);
}

TEST_F(LayoutTest, ALayoutDoesNotKeepItsTargetAlive) {
  auto layout = std::make_shared<Recorder>();
  {
    auto target = std::make_shared<platform::Sprite>();
    // The target is held weakly: once the block ends, target() is null and a direct pass is a
    // no-op.
    layout->setTarget(target);
  }
  EXPECT_EQ(layout->target(), nullptr);
  layout->vaildLayout();
  EXPECT_TRUE(layout->areas.empty());
}
