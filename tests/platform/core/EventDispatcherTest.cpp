/*
 * Exercises a dispatcher that is not part of a display tree: the order of listeners, registration
 * by handle, changes made while an event is under way, and the effect of stopping or preventing
 * it. Listeners append to a string or bump a counter, so the result shows both who was called and
 * in what order. The dispatchers are held by shared_ptr, which the last test relies on.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Event;
using platform::EventDispatcher;
using platform::makeListener;

TEST(EventDispatcher, PriorityOrderThenRegistrationOrder) {
  auto d = std::make_shared<EventDispatcher>();
  std::string log;
  d->addEventListener("x", makeListener([&](Event&) { log += "a"; }), false, 0);
  d->addEventListener("x", makeListener([&](Event&) { log += "b"; }), false, 5);
  d->addEventListener("x", makeListener([&](Event&) { log += "c"; }), false, 0);
  Event e("x");
  d->dispatchEvent(e);
  // Priority 5 puts b first; a and c share priority 0 and keep the order they were added in.
  EXPECT_EQ(log, "bac");
}

TEST(EventDispatcher, SameHandleRegistersOnceAndRemovesByHandle) {
  auto d = std::make_shared<EventDispatcher>();
  int calls = 0;
  auto l = makeListener([&](Event&) { ++calls; });
  d->addEventListener("x", l);
  // Adding the same handle again must not create a second entry, so one dispatch gives one call
  // and one removal empties the type.
  d->addEventListener("x", l);
  Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(calls, 1);
  d->removeEventListener("x", l);
  EXPECT_FALSE(d->hasEventListener("x"));
}

TEST(EventDispatcher, ChangesDuringDispatchFollowTheRules) {
  auto d = std::make_shared<EventDispatcher>();
  std::string log;
  platform::Listener second = makeListener([&](Event&) { log += "2"; });
  platform::Listener late = makeListener([&](Event&) { log += "L"; });
  d->addEventListener("x", makeListener([&](Event&) {
                        log += "1";
                        // A removal counts at once, so second is skipped in this very dispatch,
                        // while late has to wait for the next one. The log is "1" after the first
                        // event, and the second adds "1L".
                        d->removeEventListener("x", second);
                        d->addEventListener("x", late);
                      }));
  d->addEventListener("x", second);
  Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(log, "1");
  Event again("x");
  d->dispatchEvent(again);
  EXPECT_EQ(log, "11L");
}

TEST(EventDispatcher, StopImmediateAndPreventDefault) {
  auto d = std::make_shared<EventDispatcher>();
  int calls = 0;
  d->addEventListener("x", makeListener([&](Event& e) {
                        ++calls;
                        e.preventDefault();
                        e.stopImmediatePropagation();
                      }));
  d->addEventListener("x", makeListener([&](Event&) { ++calls; }));
  Event cancelable("x", false, true);
  // The result is false when a cancelable event had its default prevented; the third constructor
  // argument makes it cancelable.
  EXPECT_FALSE(d->dispatchEvent(cancelable));
  EXPECT_EQ(calls, 1);
  Event plain("x");
  EXPECT_TRUE(d->dispatchEvent(plain));  // not cancelable: preventDefault has no effect
}

TEST(EventDispatcher, HandlerDroppingLastOwnerKeepsDispatcherAliveUntilDispatchEnds) {
  auto d = std::make_shared<EventDispatcher>();
  std::weak_ptr<EventDispatcher> weak = d;
  int after = 0;
  d->addEventListener("x", makeListener([&](Event&) { d.reset(); }));
  d->addEventListener("x", makeListener([&](Event& e) { after += e.target() != nullptr; }));
  Event e("x");
  // The first handler empties d, the sole owner, so the call goes through a raw pointer. The
  // second handler must still find a target, and the object dies once dispatchEvent returns.
  auto* raw = d.get();
  raw->dispatchEvent(e);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(weak.expired());
}
