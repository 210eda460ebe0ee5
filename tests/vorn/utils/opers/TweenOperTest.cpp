/*
 * Checks TweenOper and the steps built around tweens, ZoomEffect and FilterProxyOper, against
 * exact values at chosen times. execute() starts the tween, and frame(ms) then moves the clock and
 * updates the target, which is a Box of named numbers or a real Shape. With the default easing,
 * half the duration covers 0.75 of the way, and the halfway values follow from that. Several tests
 * also check which event a step reports when its tween is completed, stopped or taken over.
 */
#include "vorn/utils/opers/TweenOper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperTestSupport.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "vorn/filter/TestFilter.h"
#include "vorn/utils/Class.h"
#include "vorn/utils/ClassRegistry.h"
#include "vorn/utils/opers/FilterProxyOper.h"
#include "vorn/utils/opers/effect/ZoomEffect.h"

using filter_test::strengthOf;
using filter_test::TestFilter;
using opers_test::Box;
using opers_test::EventLog;
using opers_test::FrameTest;
using platform::Tweener;
using platform::TweenVars;
using platform::Value;
using vorn::events::OperationEvent;
using vorn::utils::opers::FilterProxyOper;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::TweenOper;
using vorn::utils::opers::effect::ZoomEffect;

namespace {

TweenVars to(std::vector<std::pair<std::string, double>> properties) {
  TweenVars vars;
  vars.properties = std::move(properties);
  return vars;
}

// Scales start at 1 because ZoomEffect works from the target's current position and scale.
std::shared_ptr<Box> box(double x = 0, double y = 0) {
  auto b = std::make_shared<Box>();
  b->props = {{"x", x}, {"y", y}, {"scaleX", 1}, {"scaleY", 1}};
  return b;
}

class TweenOperTest : public FrameTest {};

}  // namespace

// With a duration of 100, frame 1 starts the tween, frames 2 and 3 play it, frame 4 drops it and
// frame 5 ends the queue.
TEST_F(TweenOperTest, ATweenCostsItsDurationPlusTheTwoPasses) {
  auto target = box();
  auto tween = std::make_shared<TweenOper>(target, 100, to({{"x", 100}}));
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{tween});
  auto owner = own(queue);
  frame(50);  // pass 1 starts the tween
  EXPECT_EQ(target->at("x"), 0);
  frame(50);
  // Quadratic ease-out by default: half the time covers three quarters of the way.
  EXPECT_DOUBLE_EQ(target->at("x"), 75);
  EXPECT_EQ(tween->step(), Oper::RUN);
  frame(50);
  EXPECT_EQ(target->at("x"), 100);
  EXPECT_EQ(tween->step(), Oper::END);
  // The tween ended after the queue had made its pass in this frame, so the child is still held
  // and is dropped one frame later.
  EXPECT_EQ(queue->children().size(), 1u);
  frame(50);
  EXPECT_TRUE(queue->children().empty());
  frame(50);
  EXPECT_EQ(queue->step(), Oper::END);
}

TEST_F(TweenOperTest, StartingStopsOrCompletesTheTargetsRunningTweens) {
  struct Case {
    Value clearTarget;
    bool completes;
  };
  // Only 1 and true complete the running tween. The value 2 does not, so clearTarget is not a
  // plain truth test, and 0 and false still stop the tween instead of leaving it alone.
  for (const Case& c :
       {Case{0, false}, Case{1, true}, Case{true, true}, Case{false, false}, Case{2, false}}) {
    auto target = box();
    auto first = std::make_shared<TweenOper>(target, 1000, to({{"x", 100}}));
    EventLog firstEvents;
    firstEvents.watch(*first);
    first->execute();
    frame(0);
    frame(500);
    // Any value strictly between the ends will do: it lets the checks below tell a stopped tween,
    // left at this value, from a completed one at 100.
    double halfway = target->at("x");
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 100);

    // It tweens y while the first tweens x, so the two do not compete for a property and the first
    // can end only through clearTarget.
    auto second = std::make_shared<TweenOper>(target, 1000, to({{"y", 50}}), false, c.clearTarget);
    second->execute();
    std::string name = c.clearTarget.toString();
    EXPECT_EQ(first->step(), Oper::END) << name;
    if (c.completes) {
      EXPECT_EQ(target->at("x"), 100) << name;
      EXPECT_EQ(firstEvents.types.back(), OperationEvent::OPERATION_COMPLETE) << name;
    } else {
      // Stopped where it was; its operation fails instead of waiting for ever.
      EXPECT_EQ(target->at("x"), halfway) << name;
      EXPECT_EQ(firstEvents.types.back(), OperationEvent::OPERATION_ERROR) << name;
    }
    EXPECT_EQ(second->step(), Oper::RUN) << name;
    // The second tween is still running here and would otherwise go on into the next case.
    Tweener::killAll(false);
  }
}

TEST_F(TweenOperTest, ATweenTakenOverByALaterTweenFailsAndItsQueueGoesOn) {
  auto target = box();
  auto first = std::make_shared<TweenOper>(target, 1000, to({{"x", 100}}));
  auto next = std::make_shared<opers_test::Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{first, next});
  EventLog events;
  events.watch(*first);
  auto owner = own(queue);
  frame(100);
  frame(100);
  ASSERT_EQ(first->step(), Oper::RUN);
  // Someone else tweens the same property of the same target.
  Tweener::to(target, 1, to({{"x", -10}}));
  frame(100);
  EXPECT_EQ(first->step(), Oper::END);
  EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_ERROR);
  // The failed step needs one pass to be dropped, and the next child is started by the one after.
  frame(100);
  frame(100);
  EXPECT_EQ(next->step(), Oper::RUN);
}

// In "from" mode the given value is where the tween begins. execute() puts x at 0 at once, and the
// tween returns to the 300 it had before: halfway that is 0.75 x 300 = 225.
TEST_F(TweenOperTest, FromTweensBackToTheCurrentValues) {
  auto target = box(300);
  auto op = std::make_shared<TweenOper>(target, 100, to({{"x", 0}}), false, 0, false, "from");
  op->execute();
  EXPECT_EQ(target->at("x"), 0);
  // A frame of zero length spends none of the duration, so the following 50 of 100 is exactly
  // half.
  frame(0);
  frame(50);
  EXPECT_DOUBLE_EQ(target->at("x"), 225);
  frame(50);
  EXPECT_EQ(target->at("x"), 300);
  EXPECT_EQ(op->step(), Oper::END);
}

TEST_F(TweenOperTest, ImmediatelyReportsCompletionWhenTheTweenStarts) {
  auto target = box();
  auto op = std::make_shared<TweenOper>(target, 100, to({{"x", 10}}), false, 0, true);
  EventLog events;
  events.watch(*op);
  op->execute();
  EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_COMPLETE);
  // The completion event comes from execute(), while the step stays at RUN until the tween has
  // really finished; here the event does not mean that the target has arrived.
  EXPECT_EQ(op->step(), Oper::RUN);
  frame(0);
  frame(100);
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(target->at("x"), 10);
}

TEST_F(TweenOperTest, ZoomKeepsTheCenterInPlaceAndZoomingBackRestoresThePosition) {
  auto target = box(100, 50);
  platform::Point center(40, 20);
  auto in = std::make_shared<ZoomEffect>(target, center, 1.2, 100);
  in->execute();
  frame(0);
  frame(100);
  ASSERT_EQ(in->step(), Oper::END);
  // Moved by 0.2 x (position - center).
  EXPECT_DOUBLE_EQ(target->at("x"), 112);
  EXPECT_DOUBLE_EQ(target->at("y"), 56);
  EXPECT_DOUBLE_EQ(target->at("scaleX"), 1.2);
  EXPECT_DOUBLE_EQ(target->at("scaleY"), 1.2);

  auto out = std::make_shared<ZoomEffect>(target, center, 1, 100);
  out->execute();
  frame(0);
  frame(100);
  // Going back divides the distance by 1.2: 40 + 72 / 1.2 = 100. That division may round, hence
  // the tolerance.
  EXPECT_NEAR(target->at("x"), 100, 1e-9);
  EXPECT_NEAR(target->at("y"), 50, 1e-9);
  EXPECT_DOUBLE_EQ(target->at("scaleX"), 1);
}

TEST_F(TweenOperTest, ZoomWithoutACenterScalesAboutTheMiddleOfTheBounds) {
  auto parent = std::make_shared<platform::Sprite>();
  parent->setX(500);  // the parent's own place does not matter
  auto shape = std::make_shared<platform::Shape>();
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 100, 50);
  shape->setX(10);
  shape->setY(20);
  parent->addChild(shape);
  // Without a center, the middle of the bounds in the parent's coordinates is used: 10 + 100 / 2 =
  // 60 and 20 + 50 / 2 = 45. At scale 2 the shape has to move to (-40, -5) to keep that middle in
  // place.
  auto zoom = std::make_shared<ZoomEffect>(shape, std::nullopt, 2, 100);
  zoom->execute();
  frame(0);
  frame(100);
  auto bounds = shape->getBounds(parent.get());
  EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, 60);
  EXPECT_DOUBLE_EQ(bounds.y + bounds.height / 2, 45);
  EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
}

TEST_F(TweenOperTest, ZoomAlsoTweensWhatTheCallerPutIntoParams) {
  // Position and center coincide, so the zoom's own x stays at 0 and the 999 from params would
  // show up if it were used.
  auto target = box(0, 0);
  target->props["alpha"] = 1;
  auto zoom = std::make_shared<ZoomEffect>(target, platform::Point(0, 0), 2, 100,
                                           to({{"alpha", 0}, {"x", 999}}));
  zoom->execute();
  frame(0);
  frame(100);
  EXPECT_EQ(target->at("alpha"), 0);
  // Its own position wins over one given in params.
  EXPECT_EQ(target->at("x"), 0);
}

// The copy is appended behind the filter already there and is present as soon as execute()
// returns. Halfway its strength is 0.75 x 10 = 7.5, while the other filter and the caller's
// original keep their values.
TEST_F(TweenOperTest, FilterTweenAnimatesACopyOfTheFilterOnTheTarget) {
  auto shape = std::make_shared<platform::Shape>();
  shape->setFilters({std::make_shared<TestFilter>(1, "other")});
  auto filter = std::make_shared<TestFilter>(0);
  auto op = std::make_shared<FilterProxyOper>(shape, filter, 100, to({{"strength", 10}}));
  EXPECT_EQ(op->target().toObject(), shape);
  op->execute();
  ASSERT_EQ(shape->filters().size(), 2u);
  frame(0);
  frame(50);
  EXPECT_DOUBLE_EQ(strengthOf(shape->filters()[1]), 7.5);
  frame(50);
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(strengthOf(shape->filters()[1]), 10);
  EXPECT_EQ(strengthOf(shape->filters()[0]), 1);
  EXPECT_EQ(filter->strength, 0);
}

// Filters are put on the target by execute(), so a halt before it finds nothing to finish: the
// shape stays without filters and the step at NONE.
TEST_F(TweenOperTest, AFilterTweenThatNeverStartedIsOnlyDisposedByHalt) {
  auto shape = std::make_shared<platform::Shape>();
  auto op = std::make_shared<FilterProxyOper>(shape, std::make_shared<TestFilter>(), 100, to({}));
  op->halt();
  EXPECT_TRUE(shape->filters().empty());
  EXPECT_EQ(op->step(), Oper::NONE);
}

TEST_F(TweenOperTest, AFilterTargetNamedByAPathIsResolvedAtTheStart) {
  auto shape = std::make_shared<platform::Shape>();
  auto scene = std::make_shared<vorn::utils::Class>("opers_test::Scene");
  scene->constant("layer", shape, "Shape");
  vorn::utils::ClassRegistry::registerClass(scene);
  // The path is a registered class name, a dot and the name of one of its constants. The class
  // must be registered before execute(), which has to reach this very shape.
  auto op = std::make_shared<FilterProxyOper>(Value("opers_test::Scene.layer"),
                                              std::make_shared<TestFilter>(0), 100,
                                              to({{"strength", 4}}));
  op->execute();
  ASSERT_EQ(shape->filters().size(), 1u);
  frame(0);
  frame(100);
  EXPECT_EQ(strengthOf(shape->filters()[0]), 4);
  EXPECT_EQ(op->step(), Oper::END);
}
