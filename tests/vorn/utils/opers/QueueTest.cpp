/*
 * Checks the pass-by-pass timing of Queue and GroupOper: when a child is started, polled and
 * dropped, and when its container ends. A test drives a container either by hand, with execute()
 * and then one run() per pass, or through own() and frame(). Children are FunctionOpers that
 * append a mark to a log and end as they start, or Manual operations that stay running until
 * result() or fault() is called. A queue spends one pass on starting its first child and another
 * on dropping it once ended, so adding or removing a single pass changes the expected values.
 */
#include "vorn/utils/opers/Queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperTestSupport.h"
#include "vorn/utils/debug/Debug.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"

using opers_test::EventLog;
using opers_test::FrameTest;
using opers_test::Manual;
using vorn::events::OperationEvent;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::GroupOper;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;

namespace {

// The log is captured by reference and must outlive the operation; the mark is copied, so a
// temporary string will do.
std::shared_ptr<FunctionOper> call(std::string& log, std::string mark) {
  return std::make_shared<FunctionOper>([&log, mark] { log += mark; });
}

class QueueTest : public FrameTest {};

}  // namespace

TEST_F(QueueTest, EachChildCostsWholePassesAndTheOwnerSeesTheEndOnTheNextPass) {
  std::string log;
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{call(log, "a"), call(log, "b")});
  auto owner = own(queue);
  std::vector<std::string> seen;
  for (int pass = 1; pass <= 6; ++pass) {
    frame();
    // Each entry reads log:children left:step of the queue, so "ab:1:2" means both calls were
    // made, one child is still held and the queue is running.
    seen.push_back(log + ":" + std::to_string(queue->children().size()) + ":" +
                   std::to_string(queue->step()));
  }
  // Pass 1 starts a, 2 drops it, 3 starts b, 4 drops it, 5 ends the queue.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"a:2:2", "a:1:2", "ab:1:2", "ab:0:2", "ab:0:3", "ab:0:3"}));
  // The queue reaches its end on pass 5, but its owner polls it only on the following one.
  EXPECT_EQ(owner->endSeenOnPass, 6);
}

// Pass 1 starts the group, pass 2 lets it start its calls, pass 3 lets it count them as finished
// and pass 4 drops it. The queue itself needs a fifth pass to end.
TEST_F(QueueTest, AGroupOfCallsInAQueueTakesFourPasses) {
  std::string log;
  auto group = std::make_shared<GroupOper>(
      std::vector<OperPtr>{call(log, "a"), call(log, "b"), call(log, "c")});
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{group});
  auto owner = own(queue);
  frame();
  EXPECT_EQ(group->step(), Oper::RUN);
  EXPECT_EQ(log, "");
  frame();
  // The group visits its children from the last to the first.
  EXPECT_EQ(log, "cba");
  // The three calls have already ended here, yet the group counts finished children only on its
  // next pass.
  EXPECT_EQ(group->step(), Oper::RUN);
  frame();
  EXPECT_EQ(group->step(), Oper::END);
  frame();
  EXPECT_TRUE(queue->children().empty());
  EXPECT_EQ(queue->step(), Oper::RUN);
  frame();
  EXPECT_EQ(queue->step(), Oper::END);
}

// execute() does not look at the children: with none to wait for, both containers still go to RUN
// and reach END only in run().
TEST_F(QueueTest, EmptyQueueAndEmptyGroupEndOnTheirFirstRun) {
  std::vector<OperPtr> empties{std::make_shared<Queue>(), std::make_shared<GroupOper>()};
  for (auto& empty : empties) {
    empty->execute();
    EXPECT_EQ(empty->step(), Oper::RUN);
    empty->run();
    EXPECT_EQ(empty->step(), Oper::END) << empty->className();
  }
}

// With continueWhenFail off on the first child, the queue stops after it even when it ended with a
// result. The second child is never started, and the queue still reports OPERATION_COMPLETE, also
// after a fault.
TEST_F(QueueTest, AChildThatMayNotFailEndsTheQueueHoweverItEnded) {
  for (bool byFault : {false, true}) {
    auto first = std::make_shared<Manual>();
    first->setContinueWhenFail(false);
    auto second = std::make_shared<Manual>();
    auto queue = std::make_shared<Queue>(std::vector<OperPtr>{first, second});
    EventLog events;
    events.watch(*queue);
    queue->execute();
    queue->run();  // starts the first
    if (byFault) {
      first->fault();
    } else {
      first->result();
    }
    queue->run();  // drops it and ends
    EXPECT_EQ(queue->step(), Oper::END) << byFault;
    EXPECT_EQ(second->step(), Oper::NONE);
    // One more pass after the end must not start the second child either.
    queue->run();
    EXPECT_EQ(second->step(), Oper::NONE);
    EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_COMPLETE);
  }
}

TEST_F(QueueTest, AFailedChildIsDroppedAndTheQueueGoesOn) {
  auto first = std::make_shared<Manual>();
  auto second = std::make_shared<Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{first, second});
  queue->execute();
  queue->run();
  first->fault();
  // This pass drops the failed child and the next one starts its successor. Starting does not
  // count in runs, so runs is 1 only after the pass that follows.
  queue->run();
  queue->run();
  EXPECT_EQ(second->step(), Oper::RUN);
  queue->run();
  EXPECT_EQ(second->runs, 1);
}

TEST_F(QueueTest, RunIsIgnoredBeforeExecuteAndAfterTheEnd) {
  auto child = std::make_shared<Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{child});
  queue->run();
  EXPECT_EQ(child->step(), Oper::NONE);
  EXPECT_EQ(queue->step(), Oper::NONE);

  queue->execute();
  queue->run();
  child->result();
  queue->run();
  queue->run();
  ASSERT_EQ(queue->step(), Oper::END);
  EXPECT_FALSE(queue->hasChildren());
  auto late = std::make_shared<Manual>();
  // An ended queue may still be given a child, but run() does nothing once the step is END, so the
  // child stays at NONE.
  queue->commitChild(late);
  queue->run();
  EXPECT_EQ(late->step(), Oper::NONE);
}

TEST_F(QueueTest, GroupWithAChildThatNeverEndsWaitsUntilThatChildIsTakenOut) {
  auto a = std::make_shared<Manual>();
  auto stuck = std::make_shared<Manual>();
  auto c = std::make_shared<Manual>();
  auto group = std::make_shared<GroupOper>(std::vector<OperPtr>{a, stuck, c});
  group->execute();
  group->run();
  a->result();
  c->result();
  // The pass before the loop only started the three children, so these five passes give exactly
  // five polls of the stuck one. The finish count stays at 2 of 3.
  for (int i = 0; i < 5; ++i) group->run();
  EXPECT_EQ(group->step(), Oper::RUN);
  EXPECT_EQ(group->finishCount(), 2);
  EXPECT_EQ(stuck->runs, 5);

  // Taking the child out does not end the group by itself while other children remain; the next
  // pass finds no unfinished child and ends it.
  group->haltChild(stuck);
  EXPECT_EQ(group->step(), Oper::RUN);
  group->run();
  EXPECT_EQ(group->step(), Oper::END);
}

TEST_F(QueueTest, GroupCountsAChildThatEndsDuringAPassOnTheNextPass) {
  auto late = std::make_shared<Manual>();
  auto group = std::make_shared<GroupOper>(std::vector<OperPtr>{late});
  group->execute();
  group->run();
  late->result();
  EXPECT_EQ(group->step(), Oper::RUN);
  group->run();
  EXPECT_EQ(group->step(), Oper::END);
}

// Unlike a group that keeps finished children, one whose last child is taken out goes to END
// inside haltChild(), without another run().
TEST_F(QueueTest, GroupLeftWithoutChildrenEndsAtOnce) {
  auto only = std::make_shared<Manual>();
  auto group = std::make_shared<GroupOper>(std::vector<OperPtr>{only});
  group->execute();
  group->haltChild(only);
  EXPECT_EQ(group->step(), Oper::END);
}

// The group visits inner2 before inner1, so x is logged before a on the same pass. The mark b
// follows two passes after a, because inner1 spends one on dropping a. The z waits until the whole
// group has ended and been dropped.
TEST_F(QueueTest, NestedQueuesAndGroupsRunTogether) {
  std::string log;
  auto inner1 = std::make_shared<Queue>(std::vector<OperPtr>{call(log, "a"), call(log, "b")});
  auto inner2 = std::make_shared<Queue>(std::vector<OperPtr>{call(log, "x")});
  auto group = std::make_shared<GroupOper>(std::vector<OperPtr>{inner1, inner2});
  auto outer = std::make_shared<Queue>(std::vector<OperPtr>{group, call(log, "z")});
  auto owner = own(outer);
  EXPECT_GT(passesUntilEnd(owner), 0);
  EXPECT_EQ(log, "xabz");
}

TEST_F(QueueTest, HaltOfAQueueHaltsItsFirstChildAndSaysNothing) {
  auto first = std::make_shared<Manual>();
  auto inner = std::make_shared<Queue>();
  first->setQueue(inner);
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{first});
  EventLog events;
  events.watch(*queue);
  events.watch(*first);
  queue->execute();
  events.types.clear();
  queue->run();
  // Cleared again after the start, so whatever the log holds below can only come from halt()
  // itself.
  events.types.clear();
  queue->halt();
  EXPECT_TRUE(events.types.empty());
  EXPECT_FALSE(queue->hasChildren());
  EXPECT_FALSE(inner->hasChildren());
  EXPECT_EQ(first->queue(), nullptr);
  // halt() empties the queue but leaves its step at RUN, so the step alone does not tell a halted
  // queue from a running one.
  EXPECT_EQ(queue->step(), Oper::RUN);
}

// dispose() stops the queue from polling but does not touch the child, which stays at RUN. Its
// runs stay at 0, since the one pass made before only started it.
TEST_F(QueueTest, DisposingAQueueLeavesItsChildrenAlone) {
  auto child = std::make_shared<Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{child});
  queue->execute();
  queue->run();
  queue->dispose();
  EXPECT_EQ(child->step(), Oper::RUN);
  queue->run();
  EXPECT_EQ(child->runs, 0);
}

TEST_F(QueueTest, ACommittedOperationWaitsForItsTurnAndThenCostsPassesLikeAnyChild) {
  auto ahead = std::make_shared<Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{ahead});
  auto committed = std::make_shared<Manual>();
  // Behind another child a committed operation is held at WAIT. When it comes to the front it goes
  // back to NONE, and only the pass after that starts it.
  committed->commit(queue);
  ASSERT_EQ(queue->children().size(), 2u);
  EXPECT_EQ(committed->step(), Oper::WAIT);
  EXPECT_EQ(committed->queue(), queue);

  EventLog onQueue;
  onQueue.watch(*queue);
  queue->execute();
  for (int i = 0; i < 3; ++i) queue->run();  // starts `ahead`, then polls it
  EXPECT_EQ(committed->step(), Oper::WAIT);
  ahead->result();
  queue->run();  // drops `ahead`: the committed one's turn has come
  EXPECT_EQ(committed->step(), Oper::NONE);
  EXPECT_EQ(committed->runs, 0);
  queue->run();  // starts it
  EXPECT_EQ(committed->step(), Oper::RUN);
  EXPECT_EQ(onQueue.types.back(), OperationEvent::CHILD_OPERATION_START);
  queue->run();
  EXPECT_EQ(committed->runs, 1);
  committed->result();
  // Its end does not dispose the queue it was committed to.
  EXPECT_TRUE(queue->hasChildren());
  queue->run();  // drops it
  EXPECT_EQ(queue->step(), Oper::RUN);
  queue->run();
  EXPECT_EQ(queue->step(), Oper::END);
}

// Committed into an empty queue, an operation is at the front already and skips WAIT, even though
// the queue has not been executed yet.
TEST_F(QueueTest, ACommittedOperationAtTheFrontIsStartedByTheNextPass) {
  auto queue = std::make_shared<Queue>();
  auto first = std::make_shared<Manual>();
  auto second = std::make_shared<Manual>();
  first->commit(queue);
  second->commit(queue);
  EXPECT_EQ(first->step(), Oper::NONE);
  EXPECT_EQ(second->step(), Oper::WAIT);
  queue->execute();
  queue->run();
  EXPECT_EQ(first->step(), Oper::RUN);

  // Executed by hand before its turn, it is polled and dropped like any child.
  second->execute();
  first->result();
  // This pass only drops the first child. The second is already at RUN, so the next pass polls it
  // at once instead of spending itself on a start.
  queue->run();
  EXPECT_EQ(second->runs, 0);
  queue->run();
  EXPECT_EQ(second->runs, 1);

  // Taking the first child out of a queue that is not running gives the next one its turn.
  auto idle = std::make_shared<Queue>();
  auto a = std::make_shared<Manual>();
  auto b = std::make_shared<Manual>();
  a->commit(idle);
  b->commit(idle);
  idle->haltChild(a);
  EXPECT_EQ(b->step(), Oper::NONE);
}

TEST_F(QueueTest, AQueueIsNotCommittedIntoItself) {
  using vorn::utils::debug::Debug;
  auto queue = std::make_shared<Queue>();
  // The refusal is told on the diagnostics channel; raising makes it visible here.
  Debug::setFlags(Debug::ERROR);
  try {
    queue->commit(queue);
    ADD_FAILURE() << "no diagnostic";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("不能将自己推入自己的队列中"), std::string::npos);
  }
  // The flags are static and would outlast this test. At 0 the same call no longer throws, which
  // lets the lines below check that the refusal itself changes neither the children nor the step.
  Debug::setFlags(0);
  queue->commit(queue);
  EXPECT_TRUE(queue->children().empty());
  EXPECT_EQ(queue->step(), Oper::NONE);

  auto other = std::make_shared<Queue>();
  queue->commit(other);
  EXPECT_EQ(other->children().size(), 1u);
}

// Unlike a child that ends by itself, a halted first child costs no passes: within haltChild() the
// queue either starts the next child or ends. It ends when there is no next one, or when the
// halted child has continueWhenFail off.
TEST_F(QueueTest, HaltChildOfTheFirstChildGoesStraightOn) {
  struct Case {
    bool continueWhenFail;
    bool withNext;
    int nextStep;
    int queueStep;
  };
  // The 0 in the second case is a filler: nextStep is compared only when withNext is set.
  for (const Case& c : {Case{true, true, Oper::RUN, Oper::RUN}, Case{true, false, 0, Oper::END},
                        Case{false, true, Oper::NONE, Oper::END}}) {
    auto first = std::make_shared<Manual>();
    first->setContinueWhenFail(c.continueWhenFail);
    auto next = std::make_shared<Manual>();
    auto queue = std::make_shared<Queue>(c.withNext ? std::vector<OperPtr>{first, next}
                                                    : std::vector<OperPtr>{first});
    queue->execute();
    queue->run();
    queue->haltChild(first);
    EXPECT_EQ(first->step(), Oper::NONE);
    EXPECT_EQ(queue->step(), c.queueStep) << c.continueWhenFail << c.withNext;
    if (c.withNext) {
      EXPECT_EQ(next->step(), c.nextStep);
    }
  }
}

// Both calls must return the same queue, so whoever uses it shares its children and step with all
// other users.
TEST_F(QueueTest, DefaultQueueIsMadeOnce) {
  EXPECT_EQ(Queue::defaultQueue(), Queue::defaultQueue());
  EXPECT_NE(Queue::defaultQueue(), nullptr);
}

// The time passed in does not matter: 5000 still makes one pass, so the first call only starts the
// child and the second polls it once.
TEST_F(QueueTest, AdvanceTimeIsOneRun) {
  auto child = std::make_shared<Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{child});
  queue->execute();
  queue->advanceTime(5000);
  EXPECT_EQ(child->step(), Oper::RUN);
  EXPECT_EQ(child->runs, 0);
  queue->advanceTime(5000);
  EXPECT_EQ(child->runs, 1);
}
