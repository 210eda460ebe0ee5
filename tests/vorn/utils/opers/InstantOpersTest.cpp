/*
 * Covers operations that finish within execute, such as a zero delay, a function call or a
 * property write, and the delay that waits for its timer. Where pass counts matter, own puts a
 * queue on the frame pump and each later frame is one pass; the other tests call execute directly.
 * The outcome is read from the operation's step, its events and the queue's children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OperTestSupport.h"
#include "platform/display/Sprite.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/PropertyOper.h"

using opers_test::Box;
using opers_test::EventLog;
using opers_test::FrameTest;
using vorn::events::OperationEvent;
using vorn::utils::Handler;
using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::PropertyOper;
using vorn::utils::opers::Queue;
using vorn::utils::opers::QueuePtr;

namespace {

class InstantOpersTest : public FrameTest {};

}  // namespace

TEST_F(InstantOpersTest, OperationsThatEndInsideExecuteCostTwoPasses) {
  struct Case {
    const char* name;
    std::function<OperPtr()> make;
  };
  auto box = std::make_shared<Box>();
  std::vector<Case> cases{
      {"delay 0", [] { return std::make_shared<DelayOper>(0); }},
      {"delay -5", [] { return std::make_shared<DelayOper>(-5); }},
      {"call", [] { return std::make_shared<FunctionOper>([] {}); }},
      {"property",
       [box] {
         return std::make_shared<PropertyOper>(box, PropertyOper::Values{{"x", 1}});
       }},
  };
  for (const auto& c : cases) {
    // Built afresh for each case, since the operation is used up by its run through the queue.
    auto op = c.make();
    EventLog events;
    events.watch(*op);
    auto queue = std::make_shared<Queue>(std::vector<OperPtr>{op});
    auto owner = own(queue);
    frame();
    // Pass 1 starts the operation, which ends within that call but still stays in the queue as a
    // child.
    EXPECT_EQ(op->step(), Oper::END) << c.name;
    EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_COMPLETE) << c.name;
    EXPECT_EQ(queue->children().size(), 1u) << c.name;
    // Pass 2 drops the ended child. The emptied queue is still RUN and ends only on pass 3, so
    // whoever waits for it must allow for that extra pass.
    frame();
    EXPECT_TRUE(queue->children().empty()) << c.name;
    EXPECT_EQ(queue->step(), Oper::RUN) << c.name;
    frame();
    EXPECT_EQ(queue->step(), Oper::END) << c.name;
  }
}

TEST_F(InstantOpersTest, DelayEndsOnItsTimerAndIsDroppedOnTheNextPass) {
  auto delay = std::make_shared<DelayOper>(100);
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{delay});
  auto owner = own(queue);
  frame(10);  // pass 1 starts it
  ASSERT_EQ(delay->step(), Oper::RUN);
  // The 10 ms of the starting frame do not count: 50 + 49 = 99 ms leave the delay running.
  frame(50);
  frame(49);
  EXPECT_EQ(delay->step(), Oper::RUN);
  frame(1);  // 100 ms after the start: the timer fires before the pass, which drops it
  EXPECT_EQ(delay->step(), Oper::END);
  EXPECT_TRUE(queue->children().empty());
  frame();
  EXPECT_EQ(queue->step(), Oper::END);
}

TEST_F(InstantOpersTest, AHaltedDelayNeverEnds) {
  auto delay = std::make_shared<DelayOper>(50);
  EventLog events;
  events.watch(*delay);
  delay->execute();
  delay->halt();
  frame(100);
  frame(100);
  // Halting stops the timer for good but leaves the step at RUN and sends no completion, so the
  // step alone does not tell a halted delay from a waiting one.
  EXPECT_EQ(delay->step(), Oper::RUN);
  EXPECT_EQ(events.types, (std::vector<std::string>{OperationEvent::OPERATION_START}));
}

TEST_F(InstantOpersTest, FunctionOperCallsWithItsBoundArguments) {
  std::vector<double> seen;
  auto record = [&](const Handler::Arguments& args) {
    for (auto& a : args) seen.push_back(a.toNumber());
  };
  auto bound = std::make_shared<FunctionOper>(record, Handler::Arguments{1, 2});
  bound->execute();
  // Arguments can also come bound in the handler itself. Both copies of record write to the same
  // seen through its reference.
  auto fromHandler = std::make_shared<FunctionOper>(Handler(record, Handler::Arguments{3}));
  fromHandler->execute();
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(bound->step(), Oper::END);
}

TEST_F(InstantOpersTest, AFunctionThatHaltsItsOwnQueueIsSafe) {
  // Captured by reference because the operation has to exist before the queue that holds it.
  QueuePtr queue;
  auto op = std::make_shared<FunctionOper>([&queue] { queue->halt(); });
  queue = std::make_shared<Queue>(std::vector<OperPtr>{op});
  queue->execute();
  // Starts the operation, whose function empties the queue in the middle of the queue's own pass;
  // run has to return normally from that.
  queue->run();
  EXPECT_FALSE(queue->hasChildren());
}

TEST_F(InstantOpersTest, PropertyOperSetsEveryNamedPropertyInOrder) {
  auto sprite = std::make_shared<platform::Sprite>();
  auto op = std::make_shared<PropertyOper>(
      sprite, PropertyOper::Values{{"x", 12}, {"visible", false}, {"x", 30}, {"alpha", 0.5}});
  op->execute();
  EXPECT_EQ(sprite->x(), 30);
  EXPECT_FALSE(sprite->visible());
  EXPECT_EQ(sprite->alpha(), 0.5);
  EXPECT_EQ(op->step(), Oper::END);
}
