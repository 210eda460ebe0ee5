/*
 * Checks the listener book that EventDispatcher keeps beside its base class's registrations, and
 * the events it sends. Each dispatcher test adds listeners, removes or dispatches, then compares
 * hasEventListener, which reports what is registered, with listenerBook, which must name the same
 * entries. The book is a multi-entry container keyed by event type, so one type can hold a plain
 * and a capture entry at once. The later tests cover events as objects: clones and redispatched
 * events must keep their concrete class and its fields.
 */
#include "vorn/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vorn/events/CloseEvent.h"
#include "vorn/events/OperationEvent.h"
#include "vorn/events/ResizeEvent.h"

using platform::Event;
using platform::makeListener;
using vorn::events::EventDispatcher;

namespace {

struct Counter {
  int calls = 0;
  // The lambda holds this Counter's address, so the Counter must outlive any dispatch that can
  // reach it. A copy's listener would go on counting in the original.
  platform::Listener listener = makeListener([this](Event&) { ++calls; });
};

}  // namespace

TEST(EventDispatcherBook, SameListenerTwiceIsBookedOnceAndOneRemoveClearsTheBook) {
  auto d = std::make_shared<EventDispatcher>();
  Counter c;
  d->addEventListener("x", c.listener);
  d->addEventListener("x", c.listener);
  // The repeated add leaves one entry for the pair of type and listener, so the single dispatch
  // below raises calls to 1 and not to 2.
  EXPECT_EQ(d->listenerBook().count("x"), 1u);
  Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(c.calls, 1);

  d->removeEventListener("x", c.listener);
  EXPECT_FALSE(d->hasEventListener("x"));
  // An emptied type must lose its key as well; otherwise the book would still name "x" after its
  // last listener went.
  EXPECT_FALSE(d->listenerBook().contains("x"));
  EXPECT_TRUE(d->listenerBook().empty());
}

TEST(EventDispatcherBook, RemoveAllSkipsTypesNoLongerRegisteredAndEmptiesTheBook) {
  auto d = std::make_shared<EventDispatcher>();
  Counter a, b;
  d->addEventListener("a", a.listener);
  d->addEventListener("b", b.listener);
  // Unregistered behind the book's back: the book still names "a".
  d->platform::EventDispatcher::removeEventListener("a", a.listener);
  // Confirms the setup: the qualified call went straight to the base class, so the book is now
  // stale. Without that, the next call would not meet an entry that has nothing registered behind
  // it.
  ASSERT_TRUE(d->listenerBook().contains("a"));

  d->removeAllEventListener();
  EXPECT_TRUE(d->listenerBook().empty());
  EXPECT_FALSE(d->hasEventListener("b"));
}

TEST(EventDispatcherBook, CaptureRegistrationsAreRemovedWithTheirFlag) {
  auto d = std::make_shared<EventDispatcher>();
  Counter bubble, capture;
  d->addEventListener("x", bubble.listener, false);
  d->addEventListener("x", capture.listener, true);
  // The capture flag is part of an entry's identity, but the count is by type alone, so both
  // phases add up to 2 here.
  EXPECT_EQ(d->listenerBook().count("x"), 2u);

  // Only the plain registration goes; the capture one stays booked for a later dispose.
  d->removeWithEventListener("x", false);
  EXPECT_FALSE(d->hasEventListener("x", bubble.listener, false));
  EXPECT_TRUE(d->hasEventListener("x", capture.listener, true));
  EXPECT_EQ(d->listenerBook().count("x"), 1u);

  d->removeWithEventListener("x", true);
  EXPECT_FALSE(d->hasEventListener("x"));
  EXPECT_TRUE(d->listenerBook().empty());
}

TEST(EventDispatcherBook, DisposeLeavesNoListenerInEitherPhase) {
  auto d = std::make_shared<EventDispatcher>();
  Counter bubble, capture, other;
  d->addEventListener("x", bubble.listener);
  d->addEventListener("x", capture.listener, true);
  d->addEventListener("y", other.listener, true, 5);
  d->dispose();
  EXPECT_FALSE(d->hasEventListener("x"));
  EXPECT_FALSE(d->hasEventListener("y"));
  EXPECT_TRUE(d->listenerBook().empty());
  // The book is already empty here, so this second call has nothing left to take out.
  d->dispose();  // idempotent
}

TEST(EventDispatcherBook, RemovingWhatIsNotRegisteredDoesNothing) {
  auto d = std::make_shared<EventDispatcher>();
  Counter c, stranger;
  d->addEventListener("x", c.listener);
  // Three separate misses follow: a known listener under the wrong type, an unknown listener under
  // the right type, and a type that has no entries. None may touch the one real entry.
  d->removeEventListener("y", c.listener);
  d->removeEventListener("x", stranger.listener);
  d->removeWithEventListener("y");
  EXPECT_EQ(d->listenerBook().count("x"), 1u);
  EXPECT_TRUE(d->hasEventListener("x"));
}

TEST(EventDispatcherBook, DispatchWithEvent) {
  auto d = std::make_shared<EventDispatcher>();
  int calls = 0;
  // Both flags start as the opposite of what the first "go" dispatch must deliver, so a listener
  // that never wrote them would fail the checks.
  bool bubbles = false, cancelable = true;
  auto listener = makeListener([&](Event& e) {
    ++calls;
    bubbles = e.bubbles();
    cancelable = e.cancelable();
  });
  d->addEventListener("", listener);
  d->dispatchWithEvent("");
  EXPECT_EQ(calls, 0);

  d->addEventListener("go", listener);
  d->dispatchWithEvent("go", true);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(bubbles);
  EXPECT_FALSE(cancelable);
  // Data is not carried; being there only makes the event cancelable.
  d->dispatchWithEvent("go", false, "payload");
  EXPECT_TRUE(cancelable);
  // An argument is passed, yet the event stays non-cancelable: a 0 counts as no data, unlike the
  // string before it.
  d->dispatchWithEvent("go", false, 0);
  EXPECT_FALSE(cancelable);
}

TEST(EventDispatcherBook, WrappedTargetIsReportedAsTheTarget) {
  auto outer = std::make_shared<EventDispatcher>();
  // The inner dispatcher gets a plain pointer to the outer one, and the local shared_ptr keeps
  // that object alive through the dispatch. Listeners sit on inner, yet the event must name outer
  // as its target.
  auto inner = std::make_shared<EventDispatcher>(outer.get());
  platform::EventDispatcher* seen = nullptr;
  inner->addEventListener("x", makeListener([&](Event& e) { seen = e.target(); }));
  inner->dispatchWithEvent("x");
  EXPECT_EQ(seen, outer.get());
}

TEST(FrameworkEvents, CopiesCarryTheirFields) {
  vorn::events::CloseEvent close(vorn::events::CloseEvent::CLOSE, true);
  close.detail = vorn::events::CloseEvent::ENTER;
  // clone() is used through the base event type, so the cast yields null if a clone were only a
  // plain Event. The assertion after it stops the test before the pointer is used.
  auto closeCopy = std::dynamic_pointer_cast<vorn::events::CloseEvent>(close.clone());
  ASSERT_TRUE(closeCopy);
  EXPECT_EQ(closeCopy->detail, 1);
  EXPECT_EQ(closeCopy->type(), "close");
  EXPECT_TRUE(closeCopy->bubbles());

  auto oper = std::make_shared<EventDispatcher>();
  auto child = std::make_shared<EventDispatcher>();
  vorn::events::OperationEvent op(vorn::events::OperationEvent::CHILD_OPERATION_COMPLETE, false,
                                  true);
  op.oper = oper;
  op.childOper = child;
  op.result = 42;
  auto opCopy = std::dynamic_pointer_cast<vorn::events::OperationEvent>(op.clone());
  ASSERT_TRUE(opCopy);
  EXPECT_EQ(opCopy->type(), "child_operation_complete");
  EXPECT_TRUE(opCopy->cancelable());
  // Comparing the pointers shows that the copy refers to the same dispatchers and does not
  // duplicate them.
  EXPECT_EQ(opCopy->oper, oper);
  EXPECT_EQ(opCopy->childOper, child);
  EXPECT_EQ(opCopy->result, platform::Value(42));

  vorn::events::ResizeEvent resize(vorn::events::ResizeEvent::CHILD_RESIZE);
  // The two sizes differ in both numbers, so a clone that mixed up size and oldSize would be
  // noticed.
  resize.size = {320, 480};
  resize.oldSize = {10, 20};
  resize.child = child;
  auto resizeCopy = std::dynamic_pointer_cast<vorn::events::ResizeEvent>(resize.clone());
  ASSERT_TRUE(resizeCopy);
  EXPECT_EQ(resizeCopy->size, (vorn::events::ResizeEvent::Size{320, 480}));
  EXPECT_EQ(resizeCopy->oldSize, (vorn::events::ResizeEvent::Size{10, 20}));
  EXPECT_EQ(resizeCopy->child, child);
}

TEST(FrameworkEvents, RedispatchedCloseEventKeepsItsDetail) {
  auto first = std::make_shared<EventDispatcher>();
  auto second = std::make_shared<EventDispatcher>();
  int detail = -1;
  second->addEventListener("close", makeListener([&](Event& e) {
                             // A cast to a reference throws std::bad_cast when the type is wrong,
                             // so an event reduced to a plain Event on the way would fail the test
                             // here.
                             detail = dynamic_cast<vorn::events::CloseEvent&>(e).detail;
                           }));
  // The second dispatch runs inside the first, so the detail has already been written when the
  // outer dispatchEvent returns.
  first->addEventListener("close", makeListener([&](Event& e) { second->dispatchEvent(e); }));
  vorn::events::CloseEvent close(vorn::events::CloseEvent::CLOSE);
  close.detail = vorn::events::CloseEvent::ENTER;
  first->dispatchEvent(close);
  EXPECT_EQ(detail, 1);
}
