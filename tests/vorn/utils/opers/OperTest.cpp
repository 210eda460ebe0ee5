/*
 * Pins down the life cycle of a single operation: what execute, result, fault and halt do to its
 * step, in which order hooks and events come, and what happens to a queue it holds. The operations
 * are driven by direct calls, without the frame pump. Listeners read the step while an event is
 * being dispatched, because it differs there from the value after the call.
 */
#include "vorn/utils/opers/Oper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperTestSupport.h"
#include "vorn/utils/opers/Queue.h"

using opers_test::EventLog;
using opers_test::Manual;
using vorn::events::OperationEvent;
using vorn::utils::opers::Oper;
using vorn::utils::opers::Queue;

namespace {

// Records what the hooks see, in order, with the step at each point.
class Hooked : public Oper {
 public:
  std::vector<std::string> log;

 protected:
  void resultFunction(const platform::Value& v) override {
    log.push_back("result:" + v.toString());
  }
  void failFunction(const platform::Value& v) override { log.push_back("fail:" + v.toString()); }
  void end(const platform::Value&) override {
    log.push_back("end");
    // Passing on to the base is what disposes the held queue. It receives an empty value here, yet
    // the event still carries the 7, so the event's result does not depend on this argument.
    Oper::end({});
  }
};

}  // namespace

TEST(OperTest, ExecuteAnnouncesTheStartAndRuns) {
  auto op = std::make_shared<Oper>();
  int seenStep = -1;
  platform::ObjectPtr seenOper;
  auto listener = platform::makeListener([&](platform::Event& e) {
    seenStep = op->step();
    seenOper = static_cast<OperationEvent&>(e).oper;
  });
  op->addEventListener(OperationEvent::OPERATION_START, listener);
  op->execute();
  // The start is announced before the step changes, so a listener still sees NONE and RUN holds
  // only once execute has returned.
  EXPECT_EQ(seenStep, Oper::NONE);
  EXPECT_EQ(seenOper, op);
  EXPECT_EQ(op->step(), Oper::RUN);
}

TEST(OperTest, ResultAndFaultRunTheirHookThenEndThenDispatch) {
  struct Case {
    bool fault;
    const char* hook;
    const char* type;
  };
  for (const Case& c : {Case{false, "result:7", OperationEvent::OPERATION_COMPLETE},
                        Case{true, "fail:7", OperationEvent::OPERATION_ERROR}}) {
    auto op = std::make_shared<Hooked>();
    auto inner = std::make_shared<Queue>();
    // Held by the operation rather than listing it as a child; ending the operation must dispose
    // it.
    op->setQueue(inner);
    EventLog events;
    events.watch(*op);
    int stepAtEvent = -1;
    op->addEventListener(c.type, platform::makeListener([&](platform::Event&) {
                           stepAtEvent = op->step();
                           op->log.push_back("event");
                         }));
    op->execute();
    if (c.fault) {
      op->fault(7);
    } else {
      op->result(7);
    }
    EXPECT_EQ(op->log, (std::vector<std::string>{c.hook, "end", "event"}));
    // The end event goes out while the step is still RUN, and END is set afterwards. A listener
    // that checks for END inside the event would miss it.
    EXPECT_EQ(stepAtEvent, Oper::RUN);
    EXPECT_EQ(op->step(), Oper::END);
    EXPECT_EQ(events.types.back(), c.type);
    EXPECT_EQ(events.last.toNumber(), 7);
    // The end disposed the held queue, so no child event follows.
    EXPECT_EQ(op->queue(), nullptr);
    EXPECT_FALSE(inner->hasChildren());
  }
}

TEST(OperTest, AHeldQueueHearsTheChildStart) {
  auto op = std::make_shared<Oper>();
  auto inner = std::make_shared<Queue>();
  op->setQueue(inner);
  platform::ObjectPtr oper, child;
  inner->addEventListener(OperationEvent::CHILD_OPERATION_START,
                          platform::makeListener([&](platform::Event& e) {
                            oper = static_cast<OperationEvent&>(e).oper;
                            child = static_cast<OperationEvent&>(e).childOper;
                          }));
  op->execute();
  // The queue sends the event as its own, with the started operation as the child, although
  // setQueue is the only link between them.
  EXPECT_EQ(oper, inner);
  EXPECT_EQ(child, op);
}

TEST(OperTest, ImmediatelyReportsCompletionAtTheStartYetKeepsRunning) {
  auto op = std::make_shared<Manual>();
  op->setImmediately(true);
  // With a queue still held, a child completion follows the operation's own. In an ordinary end
  // the queue is gone by then and that last event is missing.
  op->setQueue(std::make_shared<Queue>());
  EventLog events;
  events.watch(*op);
  op->execute();
  EXPECT_EQ(events.types, (std::vector<std::string>{OperationEvent::OPERATION_START,
                                                    OperationEvent::OPERATION_COMPLETE,
                                                    OperationEvent::CHILD_OPERATION_COMPLETE}));
  // The early completion is only a report: the operation keeps its RUN step and still has to be
  // ended.
  EXPECT_EQ(op->step(), Oper::RUN);
}

TEST(OperTest, HaltOfAnOperationThatNeverStartedOnlyDisposesIt) {
  auto op = std::make_shared<Hooked>();
  auto inner = std::make_shared<Queue>();
  op->setQueue(inner);
  EventLog events;
  events.watch(*op);
  op->halt();
  EXPECT_TRUE(events.types.empty());
  // The end hook runs for cleanup even though nothing was started. Neither the result nor the fail
  // hook is called, and the step stays NONE.
  EXPECT_EQ(op->log, (std::vector<std::string>{"end"}));
  EXPECT_EQ(op->step(), Oper::NONE);
  EXPECT_FALSE(inner->hasChildren());
}

TEST(OperTest, AnOperationMayBeDroppedByItsOwnerInsideItsEndEvent) {
  auto op = std::make_shared<Oper>();
  std::weak_ptr<Oper> weak = op;
  // The listener captures op by reference. Capturing a copy would make the operation own itself
  // through its listener, and weak would never expire.
  op->addEventListener(OperationEvent::OPERATION_COMPLETE,
                       platform::makeListener([&](platform::Event&) { op.reset(); }));
  // A raw pointer is needed because op becomes empty during result. The operation must stay alive
  // until that call returns, and raw is not to be used after it.
  auto raw = op.get();
  raw->execute();
  raw->result();
  EXPECT_TRUE(weak.expired());
}
