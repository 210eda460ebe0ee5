/*
 * Checks a container that keeps its children in an inner pane and, once a size is set, reports
 * that logical size instead of what the children draw. Width and height writes wait for the next
 * frame, while setSize() reports at once; child calls made on the view are carried out on the
 * pane. Joining the stage builds a screen once, and leaving it disposes of the screen and its
 * descendants unless disposeWhenRemove is off. The tests drive this with frame() and the stage
 * from the fixture, and counters in overrides and listeners show how often a step ran.
 */
#include "vorn/ui/containers/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/events/ResizeEvent.h"
#include "vorn/ui/layout/Layout.h"
#include "vorn/utils/GeomUtil.h"

using platform::Event;
using platform::makeListener;
using platform::Rectangle;
using vorn::events::ResizeEvent;
using vorn::ui::containers::View;
using vorn::utils::GeomUtil;

namespace {

// The filled rectangle starts at the shape's own origin, so its measured bounds are exactly w by
// h.
std::shared_ptr<platform::Shape> box(double w, double h) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// A screen that builds its children in init() and counts its size validations.
class Screen : public View {
 public:
  Screen() {
    setWidth(200);
    setHeight(100);
  }
  int inits = 0;
  int sizes = 0;
  std::shared_ptr<View> panel;
  bool panelStartedInInit = false;

 protected:
  // The flag is read before init() returns, so it shows whether addChild() started the panel
  // synchronously and not in some later pass.
  void init() override {
    ++inits;
    panel = std::make_shared<View>();
    panel->addChild(box(10, 10));
    addChild(panel);
    panelStartedInInit = panel->initialized() && panel->stage() != nullptr;
  }
  void updateSize() override {
    ++sizes;
    View::updateSize();
  }
};

// Counts its passes.
class CountingLayout : public vorn::ui::layout::Layout {
 public:
  // Without the delay each request runs its pass at once, so a test can read passes without
  // calling frame().
  CountingLayout() { delayCall = false; }
  int passes = 0;

 protected:
  void layoutChildren(double, double, double, double) override { ++passes; }
};

// The listener captures this, so a Counter has to stay where it was built: a copy's listener would
// still raise the count of the original.
struct Counter {
  int count = 0;
  platform::Listener listener = makeListener([this](Event&) { ++count; });
};

class ViewTest : public vorn::testing::DisplayFixture {};

}  // namespace

// Logical size -----------------------------------------------------------------------------------

TEST_F(ViewTest, WidthIsMeasuredUntilSetAndNeverScalesTheChildren) {
  auto view = std::make_shared<View>();
  EXPECT_EQ(view->width(), 0);
  auto child = box(120, 40);
  view->addChild(child);
  EXPECT_EQ(view->width(), 120);

  // From here the width is a stored number. The 500 wide child no longer counts, and no scale
  // changes to make the content fit 300.
  view->setWidth(300);
  view->addChild(box(500, 10));
  EXPECT_EQ(view->width(), 300);
  EXPECT_EQ(view->scaleX(), 1);
  EXPECT_EQ(child->scaleX(), 1);
  EXPECT_EQ(view->contentPane()->scaleX(), 1);
  EXPECT_TRUE(view->sized());

  // Zero withdraws the explicit width and measuring resumes: the wider child, 500 against 120,
  // decides. The height was never set, so sized() turns false again.
  view->setWidth(0);
  EXPECT_EQ(view->width(), 500);
  EXPECT_FALSE(view->sized());
}

TEST_F(ViewTest, TwoWritesBeforeValidationRunOneDeferredValidation) {
  auto view = std::make_shared<Screen>();
  Counter resized;
  view->addEventListener(ResizeEvent::RESIZE, resized.listener);
  // The constructor's writes of 200 and 100 are still pending here, which is why a listener added
  // after construction hears them, merged into a single event.
  frame();
  EXPECT_EQ(view->sizes, 1);
  EXPECT_EQ(resized.count, 1);

  view->setWidth(300);
  view->setWidth(300);
  view->setHeight(50);
  EXPECT_EQ(resized.count, 1);
  // Three writes, one of them a repeat, end in one more validation. The second frame() shows that
  // nothing is left queued after the first.
  frame();
  frame();
  EXPECT_EQ(view->sizes, 2);
  EXPECT_EQ(resized.count, 2);
}

TEST_F(ViewTest, SetSizeDispatchesAtOnce) {
  auto view = std::make_shared<View>();
  std::vector<ResizeEvent::Size> sizes;
  view->addEventListener(ResizeEvent::RESIZE, makeListener([&](Event& e) {
                           sizes.push_back(static_cast<ResizeEvent&>(e).size);
                         }));
  // No frame() is needed before the event arrives, and it carries the new size. Repeating the same
  // size below is not a change and sends nothing.
  view->setSize(500, 300);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], (ResizeEvent::Size{500, 300}));
  view->setSize(500, 300);
  EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(ViewTest, ARectangleIsTheLogicalSizeScaledAndMoved) {
  auto parent = std::make_shared<platform::Sprite>();
  auto view = std::make_shared<View>();
  parent->addChild(view);
  view->setSize(500, 300);
  view->setScaleX(0.85);
  view->setScaleY(0.85);
  view->setX(40);
  view->setY(60);
  // Far larger than the logical size, this child would give 850 by 850 if drawing counted. The
  // expected rectangle is 500 * 0.85 = 425 by 300 * 0.85 = 255, placed at the view's position in
  // its parent.
  view->addChild(box(1000, 1000));
  auto r = GeomUtil::getRect(view);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, 40);
  EXPECT_DOUBLE_EQ(r->y, 60);
  EXPECT_DOUBLE_EQ(r->width, 425);
  EXPECT_DOUBLE_EQ(r->height, 255);
}

TEST_F(ViewTest, WithoutALogicalSizeTheRectangleIsWhatTheChildrenDraw) {
  auto view = std::make_shared<View>();
  auto child = box(30, 20);
  child->setX(5);
  child->setY(7);
  view->addChild(child);
  // Measured in the view's own space, the drawn bounds keep the child's offset: 30 by 20 starting
  // at (5, 7).
  EXPECT_EQ(view->getRect(view.get()), Rectangle(5, 7, 30, 20));
}

// Child operations -------------------------------------------------------------------------------

TEST_F(ViewTest, ChildOperationsActOnThePane) {
  auto view = std::make_shared<View>();
  EXPECT_EQ(view->numChildren(), 0);
  auto a = box(1, 1);
  auto b = box(1, 1);
  b->setName("b");
  view->addChild(a);
  // Inserting at 0 pushes the earlier child up, so a ends at index 1.
  view->addChildAt(b, 0);
  auto pane = view->contentPane();
  EXPECT_EQ(a->parent(), pane);
  EXPECT_EQ(view->numChildren(), 2);
  EXPECT_EQ(view->getChildAt(0), b);
  EXPECT_EQ(view->getChildByName("b"), b);
  EXPECT_EQ(view->getChildIndex(a), 1);
  EXPECT_TRUE(view->contains(a));
  // The pane is the view's own only direct child.
  EXPECT_EQ(view->children().size(), 1u);

  // Removal hands back the removed child. Removing a child that has already left, or asking an
  // empty pane for index 0, answers null instead of failing.
  EXPECT_EQ(view->removeChildAt(0), b);
  EXPECT_EQ(view->removeChild(a), a);
  EXPECT_EQ(view->removeChild(a), nullptr);
  EXPECT_EQ(view->numChildren(), 0);
  EXPECT_EQ(view->getChildAt(0), nullptr);
}

TEST_F(ViewTest, BackgroundIsTheLowestChildOfThePane) {
  auto view = std::make_shared<View>();
  auto child = box(5, 5);
  view->addChild(child);
  auto bg = box(100, 100);
  // The background goes in at index 0 even though a child was there first, and it counts in
  // numChildren(), so indexes of ordinary children shift by one.
  view->setBackgroundSkin(bg);
  EXPECT_EQ(view->numChildren(), 2);
  EXPECT_EQ(view->getChildAt(0), bg);

  // A string is taken as a class name and an instance of it becomes the background. The former one
  // is detached first or the count would grow to 3.
  view->setBackgroundSkin("platform::Shape");
  EXPECT_EQ(bg->parent(), nullptr);
  EXPECT_EQ(view->numChildren(), 2);
  EXPECT_EQ(view->getChildAt(0)->className(), "platform::Shape");

  // An empty Value clears the background and leaves just the ordinary child.
  view->setBackgroundSkin(platform::Value());
  EXPECT_EQ(view->numChildren(), 1);
  EXPECT_EQ(view->background(), nullptr);
}

TEST_F(ViewTest, RemoveChildrenEndsThePaneChildrenAndTheBackground) {
  auto view = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto bg = box(5, 5);
  view->setBackgroundSkin(bg);
  view->addChild(a);
  view->addChild(b);
  // The pane holds bg, a and b at 0, 1 and 2. The arguments do not narrow the removal: all three
  // leave, while the pane itself stays attached to the view.
  view->removeChildren(2, 3);
  EXPECT_EQ(view->numChildren(), 0);
  EXPECT_TRUE(a->disposeed());
  EXPECT_TRUE(b->disposeed());
  EXPECT_EQ(bg->parent(), nullptr);
  EXPECT_EQ(view->contentPane()->parent(), view);
}

TEST_F(ViewTest, DisposeLeavesTheEmptyPaneInPlace) {
  auto view = std::make_shared<View>();
  auto child = std::make_shared<View>();
  auto grandchild = std::make_shared<View>();
  child->addChild(grandchild);
  view->addChild(child);
  view->setBackgroundSkin(box(5, 5));
  // Disposal goes down through child to grandchild. The pane survives it, emptied but still
  // attached, so contentPane() can still be dereferenced on a disposed view.
  view->dispose();
  EXPECT_TRUE(child->disposeed());
  EXPECT_TRUE(grandchild->disposeed());
  EXPECT_EQ(view->background(), nullptr);
  ASSERT_NE(view->contentPane(), nullptr);
  EXPECT_EQ(view->contentPane()->parent(), view);
  EXPECT_EQ(view->contentPane()->numChildren(), 0);
}

TEST_F(ViewTest, ASnapshotStandsBesideThePane) {
  auto view = std::make_shared<View>();
  view->addChild(box(10, 10));
  // The snapshot becomes a second direct child of the view, outside the pane. That is why
  // children() grows to 2 while numChildren(), which looks at the pane, stays at 1; the hidden
  // pane keeps the content from showing twice.
  view->setAsBitmap(true);
  ASSERT_NE(view->snapshot(), nullptr);
  EXPECT_EQ(view->snapshot()->parent(), view);
  EXPECT_EQ(view->numChildren(), 1);
  EXPECT_EQ(view->children().size(), 2u);
  EXPECT_FALSE(view->contentPane()->visible());
}

TEST_F(ViewTest, ChildResizeReachesThePaneNotTheView) {
  auto view = std::make_shared<View>();
  auto child = std::make_shared<View>();
  view->addChild(child);
  Counter onView, onPane;
  view->addEventListener(ResizeEvent::CHILD_RESIZE, onView.listener);
  view->contentPane()->addEventListener(ResizeEvent::CHILD_RESIZE, onPane.listener);
  // The child's parent is the pane, so the event is delivered there and does not climb to the
  // view. Code interested in child sizes has to listen on contentPane().
  child->setSize(10, 10);
  EXPECT_EQ(onView.count, 0);
  EXPECT_EQ(onPane.count, 1);
}

// Life cycle of a screen -------------------------------------------------------------------------

TEST_F(ViewTest, AScreenBuildsOnceAndEndsDepthFirst) {
  auto screen = std::make_shared<Screen>();
  EXPECT_EQ(screen->width(), 200);
  EXPECT_EQ(screen->panel, nullptr);
  // Joining the stage is what triggers init(); after construction alone the panel was still null.
  stage->addChild(screen);
  ASSERT_NE(screen->panel, nullptr);
  auto panel = screen->panel;
  EXPECT_EQ(panel->parent(), screen->contentPane());
  // Children built in init() reach the stage as they are added, so init() can go on using them.
  EXPECT_TRUE(screen->panelStartedInInit);
  EXPECT_TRUE(panel->initialized());
  EXPECT_EQ(panel->stage(), stage);

  // With disposal switched off, leaving the stage is a pause: coming back finds the same panel and
  // does not build again.
  screen->disposeWhenRemove = false;
  screen->remove();
  stage->addChild(screen);
  EXPECT_EQ(screen->inits, 1);
  EXPECT_EQ(screen->panel, panel);

  // Now leaving is final and reaches the panel and its children. Adding the disposed screen once
  // more must not call init() a second time.
  screen->disposeWhenRemove = true;
  screen->remove();
  EXPECT_TRUE(screen->disposeed());
  EXPECT_TRUE(panel->disposeed());
  EXPECT_EQ(panel->numChildren(), 0);
  stage->addChild(screen);
  EXPECT_EQ(screen->inits, 1);
}

// Listening on children --------------------------------------------------------------------------

TEST_F(ViewTest, TheLayoutHearsOfChildrenAddedRemovedAndLeavingByThemselves) {
  auto view = std::make_shared<View>();
  auto layout = std::make_shared<CountingLayout>();
  view->setLayout(layout);
  stage->addChild(view);
  // Passes caused by the setup are dropped so that the counts below belong to the child alone.
  layout->passes = 0;

  auto child = std::make_shared<View>();
  view->addChild(child);
  // The add itself, then the child joining the stage.
  EXPECT_EQ(layout->passes, 2);

  child->remove();
  // Only the leave-stage listener on the child reports this one.
  EXPECT_EQ(layout->passes, 3);
  EXPECT_TRUE(child->disposeed());
}

TEST_F(ViewTest, ARefusedMoveOfAChildKeepsTheViewListeningOnIt) {
  auto view = std::make_shared<View>();
  auto layout = std::make_shared<CountingLayout>();
  view->setLayout(layout);
  stage->addChild(view);
  auto child = std::make_shared<View>();
  view->addChild(child);
  // Index 99 is out of range, so the move is refused with null and the child keeps its place. Its
  // listeners must survive the refused attempt.
  EXPECT_EQ(view->addChildAt(child, 99), nullptr);
  EXPECT_EQ(view->getChildIndex(child), 0);

  layout->passes = 0;
  child->remove();
  // One pass means the listeners were neither lost nor doubled.
  EXPECT_EQ(layout->passes, 1);
}

TEST_F(ViewTest, ASurvivingChildNeverCallsItsDeadView) {
  auto child = std::make_shared<View>();
  // Otherwise leaving its parent would dispose of the child, and it could not outlive the view in
  // a usable state.
  child->disposeWhenRemove = false;
  std::weak_ptr<View> weak;
  {
    auto view = std::make_shared<View>();
    view->setLayout(std::make_shared<CountingLayout>());
    weak = view;
    view->addChild(child);
    stage->addChild(view);
    // Leaving by itself passes the view's removeChild: the view's listeners stay on the child.
    child->remove();
    // This drops the stage's reference, so the view dies at the end of the block.
    stage->removeChild(view);
  }
  // The view is gone although its listeners remain on the child, so they do not own it. The next
  // add and remove fire them and must do nothing with the dead view.
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(child->hasEventListener(Event::ADDED_TO_STAGE));
  stage->addChild(child);
  stage->removeChild(child);
  EXPECT_FALSE(child->disposeed());
}
