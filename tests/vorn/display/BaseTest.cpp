/*
 * Checks the display base class: position tracking, size and display-list validation, ticking,
 * periodic refresh, the bitmap snapshot and disposal. A Probe writes one letter for each
 * validation hook, so the string shows how often and in what order they ran. Deferred work and
 * ticks happen only when the fixture's frame() moves the manual clock and runs the main loop, so a
 * test steps frames before it looks at their results.
 */
#include "vorn/display/Base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/events/ResizeEvent.h"

using platform::Event;
using platform::makeListener;
using platform::Point;
using vorn::display::Base;
using vorn::events::ResizeEvent;

namespace {

// Records its hooks and ticks.
class Probe : public Base {
 public:
  std::string log;
  std::vector<int> ticks;
  // The base call is kept because it validates the display list, which adds a "d" to the log on
  // each tick.
  void run(int interval) override {
    ticks.push_back(interval);
    Base::run(interval);
  }

 protected:
  void updatePosition() override { log += "p"; }
  void updateSize() override { log += "s"; }
  void updateDisplayList() override { log += "d"; }
};

// The x and y offset moves the drawing away from the origin, so the bounds need not start at 0, 0.
std::shared_ptr<platform::Shape> box(double w, double h, double x = 0, double y = 0) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// The listener captures this object's address, so a Resizes must stay where it was built while it
// is registered.
struct Resizes {
  std::vector<std::string> seen;
  platform::Listener listener = makeListener([this](Event& e) {
    // The cast is unchecked; register this listener for resize event types only.
    auto& r = static_cast<ResizeEvent&>(e);
    seen.push_back(e.type() + " " + std::to_string(int(r.size.x)) + "x" +
                   std::to_string(int(r.size.y)) + (r.child ? " child" : ""));
  });
};

class BaseTest : public vorn::testing::DisplayFixture {};

}  // namespace

// Position ---------------------------------------------------------------------------------------

TEST_F(BaseTest, WritingXTracksThePositionAndKeepsThePreviousOne) {
  auto b = std::make_shared<Base>();
  b->setX(10);
  EXPECT_EQ(b->position(), Point(10, 0));
  EXPECT_EQ(b->oldPosition(), Point(0, 0));
  EXPECT_EQ(b->displayObject().x(), 10);
  // Writing the same value must not count as a move, or the old position would become 10 here.
  b->setX(10);
  EXPECT_EQ(b->oldPosition(), Point(0, 0));
  b->setX(25);
  EXPECT_EQ(b->oldPosition(), Point(10, 0));
  // The offset is the current position minus the previous one: 25 - 10 = 15.
  EXPECT_EQ(b->positionOffest(), Point(15, 0));
}

TEST_F(BaseTest, NamedPropertiesGoThroughTheTrackedPosition) {
  auto b = std::make_shared<Base>();
  b->setProperty("y", 12);
  EXPECT_EQ(b->position(), Point(0, 12));
  EXPECT_EQ(b->getProperty("y").toNumber(), 12);
}

TEST_F(BaseTest, SetPositionMovesOnlyWhenTheDisplayStandsElsewhere) {
  auto b = std::make_shared<Base>();
  b->setPosition(Point(3, 4));
  EXPECT_EQ(b->position(), Point(3, 4));
  EXPECT_EQ(b->oldPosition(), Point(0, 0));
  // The display already stands at 3, 4, so the old position stays at the origin.
  b->setPosition(Point(3, 4));
  EXPECT_EQ(b->oldPosition(), Point(0, 0));
}

TEST_F(BaseTest, VaildPositionPutsTheDisplayBackOnTheTrackedPosition) {
  auto b = std::make_shared<Probe>();
  b->setX(5);
  // Moved past the framework, as a transform matrix does.
  b->setTransformMatrix(platform::Matrix(1, 0, 0, 1, 50, 0));
  // The matrix moved the display to x 50 while the tracked position stayed at 5. Validation writes
  // 5 back, levels the old position with the current one and calls the hook once.
  b->vaildPosition();
  EXPECT_EQ(b->displayObject().x(), 5);
  EXPECT_EQ(b->oldPosition(), b->position());
  EXPECT_EQ(b->log, "p");
}

// Size and validation ----------------------------------------------------------------------------

TEST_F(BaseTest, SetSizeValidatesAtOnceWithResizeEvents) {
  auto parent = std::make_shared<platform::Sprite>();
  auto b = std::make_shared<Base>();
  auto skin = box(50, 20);
  b->setContent(skin);
  parent->addChild(b);
  Resizes own, child;
  b->addEventListener(ResizeEvent::RESIZE, own.listener);
  parent->addEventListener(ResizeEvent::CHILD_RESIZE, child.listener);

  // The content already measures 50 by 20, so no event is sent.
  b->setSize(50, 20);
  EXPECT_TRUE(own.seen.empty());

  b->setSize(100, 40);
  EXPECT_EQ(own.seen, std::vector<std::string>{"resize 100x40"});
  EXPECT_EQ(child.seen, std::vector<std::string>{"child_resize 100x40 child"});
  // The new size goes to the content, 100 / 50 = 2, while the object keeps its own scale of 1.
  EXPECT_EQ(skin->scaleX(), 2);
  EXPECT_EQ(b->scaleX(), 1);

  // The third argument silences both the object's own event and the one its parent hears.
  b->setSize(10, 10, true);
  EXPECT_EQ(own.seen.size(), 1u);
  EXPECT_EQ(child.seen.size(), 1u);
}

TEST_F(BaseTest, InvalidationsMergeIntoOneDeferredRunEach) {
  auto b = std::make_shared<Probe>();
  b->invalidateSize();
  b->invalidateSize();
  b->invalidateDisplayList();
  b->invalidateDisplayList();
  b->invalidatePosition();
  EXPECT_EQ(b->log, "");
  // Runs more frames than one call of each kind needs, so a duplicate would have time to show up.
  for (int i = 0; i < 4; ++i) frame();
  // Sorting takes the order out of the check: "dps" means each hook ran exactly once.
  std::string sorted = b->log;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "dps");
}

TEST_F(BaseTest, VaildNowRunsPositionSizeAndDisplayListInOrder) {
  auto b = std::make_shared<Probe>();
  b->vaildNow();
  EXPECT_EQ(b->log, "psd");
}

TEST_F(BaseTest, SettingTheDisplayedWidthAgainDoesNothing) {
  auto b = std::make_shared<Base>();
  auto skin = box(50, 20);
  b->setContent(skin);
  // With this off, a new width scales the object itself: 50 matches what is shown and changes
  // nothing, 100 gives a scale of 2.
  b->resizeContent = false;
  b->setWidth(50);
  EXPECT_EQ(b->scaleX(), 1);
  b->setWidth(100);
  EXPECT_EQ(b->scaleX(), 2);
}

// Tick and refresh -------------------------------------------------------------------------------

TEST_F(BaseTest, EnabledTickTwiceRegistersOnce) {
  auto b = std::make_shared<Probe>();
  b->setEnabledTick(true);
  b->setEnabledTick(true);
  frame(16);
  frame(20);
  frame(30);
  // The first frame after enabling gives no tick, so 16 is missing. A double registration would
  // show each interval twice.
  EXPECT_EQ(b->ticks, (std::vector<int>{20, 30}));
  EXPECT_EQ(b->log, "dd");
  b->setEnabledTick(false);
  frame(16);
  EXPECT_EQ(b->ticks.size(), 2u);
}

TEST_F(BaseTest, ATickingObjectIsNotKeptAliveByThePump) {
  std::weak_ptr<Probe> weak;
  {
    auto b = std::make_shared<Probe>();
    b->setEnabledTick(true);
    weak = b;
  }
  // The pump holds no strong reference, so the object dies with its scope; the frames that follow
  // clear its entry from the pump.
  EXPECT_TRUE(weak.expired());
  frame();
  frame();
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
}

// Each 40 ms frame completes one period and adds one "d". An interval of 0 stops the refresh, a
// new one starts it again, and dispose() sets it back to 0.
TEST_F(BaseTest, RefreshValidatesTheDisplayListEveryPeriodUntilStopped) {
  auto b = std::make_shared<Probe>();
  b->setRefreshInterval(40);
  for (int i = 0; i < 3; ++i) frame(40);
  EXPECT_EQ(b->log, "ddd");
  b->setRefreshInterval(0);
  frame(40);
  EXPECT_EQ(b->log, "ddd");

  b->setRefreshInterval(40);
  frame(40);
  EXPECT_EQ(b->log, "dddd");
  b->dispose();
  frame(40);
  frame(40);
  EXPECT_EQ(b->log, "dddd");
  EXPECT_EQ(b->refreshInterval(), 0);
}

// Snapshot ---------------------------------------------------------------------------------------

TEST_F(BaseTest, SnapshotShowsTheContentAsAPictureBesideIt) {
  auto b = std::make_shared<Base>();
  // There is no content to draw yet, so no snapshot is made.
  b->setAsBitmap(true);
  EXPECT_EQ(b->snapshot(), nullptr);

  auto skin = box(10, 6, 2, 3);
  b->setContent(skin);
  b->setAsBitmap(true);
  ASSERT_NE(b->snapshot(), nullptr);
  EXPECT_FALSE(skin->visible());
  EXPECT_EQ(b->snapshot()->parent(), b);
  // The picture covers just the content's bounds, 10 by 6, and is moved to 2, 3, so its pixel 0, 0
  // lies over the content's top left corner.
  EXPECT_EQ(b->snapshot()->x(), 2);
  EXPECT_EQ(b->snapshot()->y(), 3);
  // Held here so that its disposal can still be checked after the snapshot is gone.
  auto picture = b->snapshot()->bitmapData();
  EXPECT_EQ(picture->width(), 10);
  EXPECT_EQ(picture->height(), 6);
  EXPECT_EQ(picture->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(picture->getPixel32(9, 5), 0xFF00FF00u);

  b->setAsBitmap(false);
  EXPECT_TRUE(skin->visible());
  EXPECT_EQ(b->snapshot(), nullptr);
  EXPECT_TRUE(picture->disposed());
  // Only the content is left; the snapshot was taken out of the child list.
  EXPECT_EQ(b->numChildren(), 1);
}

TEST_F(BaseTest, SnapshotKeepsItsPictureUntilTheContentBoundsChange) {
  auto b = std::make_shared<Base>();
  auto skin = std::make_shared<platform::Shape>();
  skin->graphics().beginFill(0xFF0000);
  skin->graphics().drawRect(0, 0, 8, 8);
  skin->graphics().endFill();
  b->setContent(skin);
  b->setAsBitmap(true);
  auto first = b->snapshot()->bitmapData();

  // Same bounds, new drawing: the same picture, redrawn from clear.
  skin->graphics().clear();
  skin->graphics().beginFill(0x0000FF, 0.5);
  skin->graphics().drawRect(0, 0, 8, 8);
  skin->graphics().endFill();
  b->reRenderBitmap();
  EXPECT_EQ(b->snapshot()->bitmapData(), first);
  // The new blue is half transparent, so red left from the first drawing would show through.
  // Masking off the alpha leaves the pure colour to compare.
  EXPECT_EQ(first->getPixel32(4, 4) & 0xFFFFFF, 0x0000FFu);

  skin->graphics().beginFill(0x00FF00);
  skin->graphics().drawRect(0, 0, 20, 8);
  skin->graphics().endFill();
  b->reRenderBitmap();
  EXPECT_NE(b->snapshot()->bitmapData(), first);
  EXPECT_EQ(b->snapshot()->bitmapData()->width(), 20);
  // The content and one snapshot; the old snapshot does not stay behind as a third child.
  EXPECT_EQ(b->numChildren(), 2);
}

// Dispose ----------------------------------------------------------------------------------------

TEST_F(BaseTest, DisposeClearsTheSlotsAndStopsTicking) {
  auto b = std::make_shared<Probe>();
  b->setContent(box(4, 4));
  b->setData("payload");
  b->setCursor("hand");
  b->setToolTip("tip");
  b->setToolTipObj(1);
  b->setAsBitmap(true);
  b->setEnabledTick(true);
  b->dispose();
  EXPECT_TRUE(b->data().isNull());
  EXPECT_TRUE(b->cursor().isNull());
  EXPECT_TRUE(b->toolTip().isNull());
  EXPECT_TRUE(b->toolTipObj().isNull());
  EXPECT_EQ(b->snapshot(), nullptr);
  EXPECT_FALSE(b->asBitmap());
  EXPECT_FALSE(b->enabledTick());
  // Two frames are needed, because the first one after enabling gives no tick even on a live
  // object.
  frame();
  frame();
  EXPECT_TRUE(b->ticks.empty());
}

TEST_F(BaseTest, OwnerIsNotOwned) {
  auto b = std::make_shared<Base>();
  {
    auto owner = std::make_shared<platform::Sprite>();
    b->setOwner(owner);
    EXPECT_EQ(b->owner(), owner);
  }
  // The owner is held weakly, so the getter gives null once the owner has gone.
  EXPECT_EQ(b->owner(), nullptr);
}
