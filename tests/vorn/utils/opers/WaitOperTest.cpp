/*
 * Checks the two steps that wait: WaitOper, which polls a Handler on each run() until its value
 * meets a condition, and TimeoutOper, which ends after a set time. The condition tests call
 * execute() and run() by hand and count polls, while the timeout tests move the clock with
 * frame(). The last two tests join both sides, since a WaitOper can carry a timeout as well.
 */
#include "vorn/utils/opers/WaitOper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperTestSupport.h"
#include "vorn/utils/opers/TimeoutOper.h"

using opers_test::Box;
using opers_test::EventLog;
using opers_test::FrameTest;
using platform::Value;
using vorn::events::OperationEvent;
using vorn::utils::Handler;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::TimeoutOper;
using vorn::utils::opers::WaitOper;

namespace {

class WaitOperTest : public FrameTest {
 protected:
  // A check that gives the values in turn, then keeps giving the last one.
  Handler sequence(std::vector<Value> values) {
    // The position is held through a shared pointer, so copies of the Handler go on in one common
    // sequence instead of each starting over.
    auto state = std::make_shared<std::pair<std::vector<Value>, std::size_t>>(values, 0);
    return Handler([state]() -> Value {
      auto& [list, next] = *state;
      // The index is clamped to the last element, which needs a list that is not empty: for size 0
      // the subtraction would wrap around.
      Value v = list[std::min(next, list.size() - 1)];
      ++next;
      return v;
    });
  }
  // The number of polls after which the operation ended (0: not within the values given).
  static int pollsToEnd(WaitOper& op, std::size_t limit) {
    op.execute();
    for (std::size_t i = 1; i <= limit; ++i) {
      op.run();
      if (op.step() == Oper::END) return static_cast<int>(i);
    }
    return 0;
  }
};

}  // namespace

TEST_F(WaitOperTest, EndsOnTheFirstPollThatMeetsTheCondition) {
  auto box = std::make_shared<Box>();
  struct Case {
    const char* name;
    std::vector<Value> checks;
    Value expected;
    bool invent;
    int polls;
  };
  // An expected value that is empty (none, 0 or false) means "any non-empty value". So {0, "a"}
  // against false takes 2 polls; a plain comparison would already match the 0 on the first. The
  // invent flag turns the condition round.
  std::vector<Case> cases{
      {"true, and 1.5 is not true", {false, 1.5, true}, true, false, 3},
      {"any non-empty", {Value(), "", 0, false, "x"}, Value(), false, 5},
      {"0 is no value", {0, false, 5}, 0, false, 3},
      {"false is no value", {0, "a"}, false, false, 2},
      {"number equals its text", {"2", "1"}, 1, false, 2},
      {"text equals its number", {2, 1}, "1", false, 2},
      {"true equals 1", {0, true}, 1, false, 2},
      {"invent waits until it stops holding", {true, true, false}, true, true, 3},
      {"invent of any value waits for an empty one", {"a", 0}, Value(), true, 2},
      {"an object equals itself", {Value(), box}, box, false, 2},
  };
  for (const auto& c : cases) {
    WaitOper op(sequence(c.checks), c.expected, {}, c.invent);
    // Two polls more than there are values let a late end show up as a higher count; 0 means that
    // it did not end at all.
    EXPECT_EQ(pollsToEnd(op, c.checks.size() + 2), c.polls) << c.name;
  }
}

// With no expected value the 1 would end the wait on the first poll; the type check holds it until
// the Box arrives on the third.
TEST_F(WaitOperTest, TypeMustMatchTheActualValue) {
  auto box = std::make_shared<Box>();
  WaitOper op(sequence({1, "box", box}), Value(), WaitOper::instanceOf<Box>());
  EXPECT_EQ(pollsToEnd(op, 5), 3);
}

TEST_F(WaitOperTest, AFunctionValueIsAskedOnEveryPoll) {
  int wanted = 5;
  WaitOper op(Handler([] { return 7; }), Handler([&wanted] { return wanted; }));
  op.execute();
  op.run();
  EXPECT_EQ(op.step(), Oper::RUN);
  // The Handler captured this variable by reference, so the second poll compares 7 with 7, where
  // the first compared 7 with 5.
  wanted = 7;
  op.run();
  EXPECT_EQ(op.step(), Oper::END);
}

TEST_F(WaitOperTest, IsPolledOnlyWhileRunning) {
  int checks = 0;
  WaitOper op(Handler([&checks] {
    ++checks;
    return true;
  }));
  op.run();
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(op.step(), Oper::NONE);
}

TEST_F(WaitOperTest, TimeoutEndsWithFaultUnlessAlwaysSuccessful) {
  for (bool always : {false, true}) {
    auto op = std::make_shared<TimeoutOper>();
    op->setTimeout(100);
    op->setAlawaySuccess(always);
    EventLog events;
    events.watch(*op);
    op->execute();
    // One short of the timeout; the next single unit reaches it exactly, so the limit itself
    // already counts as timed out.
    frame(99);
    EXPECT_EQ(op->step(), Oper::RUN);
    frame(1);
    EXPECT_EQ(op->step(), Oper::END);
    EXPECT_EQ(events.types.back(),
              always ? OperationEvent::OPERATION_COMPLETE : OperationEvent::OPERATION_ERROR);
  }
}

TEST_F(WaitOperTest, WithoutATimeoutATimeoutOperNeverEndsByItself) {
  auto op = std::make_shared<TimeoutOper>();
  op->execute();
  // Five frames of 3000 add up to 15000 and still do not end a step for which no timeout was set.
  for (int i = 0; i < 5; ++i) frame(3000);
  EXPECT_EQ(op->step(), Oper::RUN);
}

TEST_F(WaitOperTest, AMetConditionCancelsTheTimeout) {
  bool ready = false;
  auto op = std::make_shared<WaitOper>(Handler([&ready] { return ready; }));
  op->setTimeout(100);
  EventLog events;
  events.watch(*op);
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{op});
  auto owner = own(queue);
  frame(30);
  frame(30);
  ready = true;
  frame(30);
  EXPECT_EQ(op->step(), Oper::END);
  // Another 250 goes well past the timeout of 100. A timer still alive would add a second end
  // event to the log, and the same frames give the queue its passes to drop the step and end.
  for (int i = 0; i < 5; ++i) frame(50);
  EXPECT_EQ(events.types, (std::vector<std::string>{OperationEvent::OPERATION_START,
                                                    OperationEvent::OPERATION_COMPLETE}));
  EXPECT_EQ(queue->step(), Oper::END);
}

TEST_F(WaitOperTest, ATimedOutWaitLetsItsQueueGoOn) {
  auto wait = std::make_shared<WaitOper>(Handler([] { return false; }));
  wait->setTimeout(50);
  auto next = std::make_shared<opers_test::Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{wait, next});
  auto owner = own(queue);
  // Six frames of 16 make 96: enough for the timeout of 50 and for the passes that drop the wait
  // and start the next child.
  for (int i = 0; i < 6; ++i) frame(16);
  EXPECT_EQ(wait->step(), Oper::END);
  EXPECT_EQ(next->step(), Oper::RUN);
}
