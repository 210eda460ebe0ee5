/*
 * Runs timers against a clock that is moved by hand, so the tests need no real waiting and land
 * exactly on the due moment. The pattern is to advance the clock, run a frame, then look at the
 * counters. The ManualClock is created before the timers that are measured by it.
 */
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

using platform::MainLoop;
using platform::ManualClock;
using platform::Timer;
using platform::TimerEvent;

TEST(Timer, RepeatsThenCompletesUnderManualClock) {
  ManualClock clock;
  auto timer = std::make_shared<Timer>(100, 2);
  int ticks = 0, done = 0;
  timer->addEventListener(TimerEvent::TIMER, platform::makeListener([&](auto&) { ++ticks; }));
  timer->addEventListener(TimerEvent::TIMER_COMPLETE,
                          platform::makeListener([&](auto&) { ++done; }));
  timer->start();
  // One millisecond short of the delay of 100, so the frame must not tick; the next advance
  // reaches it exactly.
  clock.advance(99);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 0);
  clock.advance(1);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 1);
  clock.advance(100);
  MainLoop::instance().runFrame();
  // A third interval passes after the two repeats are used up, which shows that the timer has
  // stopped and completed just once.
  clock.advance(100);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(timer->running());
}

TEST(Timer, NewDelayRestartsTheCount) {
  ManualClock clock;
  auto timer = std::make_shared<Timer>(100, 1);
  int ticks = 0;
  timer->addEventListener(TimerEvent::TIMER, platform::makeListener([&](auto&) { ++ticks; }));
  timer->start();
  clock.advance(80);
  // Setting the delay while running starts the count afresh, even with the same value. After the
  // next 80 the timer is 160 past its start but 80 into the new count; 20 more make it due.
  timer->setDelay(100);
  clock.advance(80);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 0);
  clock.advance(20);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, RunningTimerKeepsItselfAliveAndCallLaterCancels) {
  ManualClock clock;
  int ticks = 0;
  {
    auto timer = std::make_shared<Timer>(10, 1);
    timer->addEventListener(TimerEvent::TIMER, platform::makeListener([&](auto&) { ++ticks; }));
    // The block drops the test's own pointer, so the tick below depends on the running timer being
    // kept alive.
    timer->start();
  }
  int calls = 0;
  // Adds 10 rather than 1, so a failed cancel would show as 11.
  auto cancelled = Timer::callLater(10, [&] { calls += 10; });
  Timer::callLater(10, [&] { ++calls; });
  Timer::cancelCall(cancelled);
  clock.advance(10);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(calls, 1);
}
