/*
 * Checks delayed and merged calls by moving a manual clock and running one main loop frame per
 * step. Sleep keeps a single pending delay, TimerManager hands out separate timers and forgets
 * them on completion, and FunctionCall merges repeated calls into one run on the next frame or
 * after a delay. Frame calls register with the thread manager, so they share its rule that the
 * first frame sets the time base. The Handler tests need no clock: they cover which arguments a
 * stored function receives and how long its bound form lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/FunctionCall.h"
#include "vorn/utils/Handler.h"
#include "vorn/utils/Sleep.h"
#include "vorn/utils/ThreadManager.h"
#include "vorn/utils/TimerManager.h"

using platform::Value;
using vorn::utils::FunctionCall;
using vorn::utils::Handler;
using vorn::utils::Sleep;
using vorn::utils::TimerManager;

namespace {

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // A pending sleep may hold references to locals of the finished test body. The empty sleep
  // replaces it, so that function is not called when the frame runs.
  void TearDown() override {
    // Let any sleep still pending run out under this clock.
    Sleep(0);
    frame(1);
    reset();
  }
  static void reset() {
    vorn::utils::ThreadManager::getInstance()->dispose();
    vorn::utils::DateTimer::getInstance()->dispose();
  }
  void frame(double ms) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }

  platform::ManualClock clock{1000};
};

}  // namespace

TEST_F(TimersTest, LaterSleepReplacesThePendingOne) {
  std::string log;
  Sleep(1000, [&] { log += "a"; });
  frame(200);
  // Replacing restarts the delay from now: b is due at 200 + 500 = 700, so 699 is still too early.
  // The later jump passes 1000, where a would have been due.
  Sleep(500, [&] { log += "b"; });
  frame(499);
  EXPECT_EQ(log, "");
  frame(1);
  EXPECT_EQ(log, "b");
  frame(2000);
  EXPECT_EQ(log, "b");
}

TEST_F(TimersTest, SleepRunsAgainAfterItCompleted) {
  int calls = 0;
  Sleep(100, [&] { ++calls; });
  frame(100);
  Sleep(50, [&] { ++calls; });
  frame(50);
  EXPECT_EQ(calls, 2);
  Sleep(10);  // without a function it only runs the timer
  frame(10);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimersTest, TimerManagerTimersCompleteOnceAndAreForgotten) {
  int calls = 0;
  // Counts are compared with this starting value, since the registry may already hold other
  // timers.
  auto before = TimerManager::size();
  auto timer = TimerManager::getTimer(100, [&] { ++calls; });
  EXPECT_FALSE(timer->running());
  // The timer is registered when it is handed out, before it is started.
  EXPECT_EQ(TimerManager::size(), before + 1);
  timer->start();
  frame(100);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(TimerManager::size(), before);
}

TEST_F(TimersTest, StoppedTimerNeverCallsItsFunction) {
  int calls = 0;
  auto timer = TimerManager::getTimer(100, [&] { ++calls; });
  timer->start();
  TimerManager::stopTimer(timer);
  // Null is accepted and ignored.
  TimerManager::stopTimer(nullptr);
  frame(200);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(timer->running());
}

TEST_F(TimersTest, SetDisposeLetsTheTimerCompleteWithoutItsFunction) {
  int calls = 0;
  auto timer = TimerManager::getTimer(100, [&] { ++calls; });
  // Detaches the function but leaves the timer usable: it still starts and runs out after 100 ms.
  TimerManager::setDispose(timer);
  timer->start();
  frame(100);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(timer->running());
}

TEST_F(TimersTest, FrameCallMergesCallsAndKeepsTheFirstArguments) {
  std::vector<std::string> got;
  auto call = FunctionCall::create(
      [&](const Handler::Arguments& args) {
        got.push_back(args.empty() ? "-" : args[0].toString());
      },
      true);
  // A pump that has seen a frame already, as in a running application.
  auto primer = FunctionCall::create([] {}, true);
  // This call spends the frame that sets the time base and runs on the second one. Otherwise the
  // single frame after the calls below would run nothing.
  primer->call();
  frame(1);
  frame(1);
  call->call({"first"});
  // While a call is pending, another one neither adds a run nor replaces the arguments.
  call->call({"second"});
  EXPECT_TRUE(call->dirty());
  frame(1);
  EXPECT_EQ(got, std::vector<std::string>{"first"});
  EXPECT_FALSE(call->dirty());
  // A frame call is registered just while it is pending and leaves the list once it has run.
  EXPECT_EQ(vorn::utils::ThreadManager::size(), 0u);
  frame(1);
  EXPECT_EQ(got.size(), 1u);
  // Arguments from the earlier run are not remembered, so the function receives an empty list.
  call->call();
  frame(1);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "-"}));
}

TEST_F(TimersTest, TimerCallRunsAfterItsDelay) {
  int calls = 0;
  auto call = FunctionCall::create([&] { ++calls; }, false, 100);
  EXPECT_EQ(call->inv(), 100);
  call->call();
  // Merged with the first call: one run at 100 ms, none at 99.
  call->call();
  frame(99);
  EXPECT_EQ(calls, 0);
  frame(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FunctionCall::create([] {})->inv(), 0);
}

TEST_F(TimersTest, DroppedTimerCallNeverRuns) {
  int calls = 0;
  {
    auto call = FunctionCall::create([&] { ++calls; }, false, 10);
    // The handle goes away with 10 ms still to wait, and the pending timer neither keeps the call
    // alive nor runs it.
    call->call();
  }
  frame(20);
  EXPECT_EQ(calls, 0);
}

TEST(Handler, CallsWithGivenArgumentsElseWithItsOwn) {
  // A handler holding a plain value returns that value whatever arguments it is given.
  Handler number(Value(7));
  EXPECT_FALSE(number.isFunction());
  EXPECT_EQ(number.call({Value(1)}), Value(7));

  Handler sum(
      [](const Handler::Arguments& args) {
        double total = 0;
        for (const auto& a : args) total += a.toNumber();
        return total;
      },
      Handler::Arguments{Value(1), Value(2)});
  EXPECT_EQ(sum.call(), Value(3));
  // Given arguments replace the stored ones instead of joining them: the result is 10, not 13.
  EXPECT_EQ(sum.call({Value(10)}), Value(10));

  Handler none([](const Handler::Arguments& args) { return static_cast<double>(args.size()); });
  EXPECT_EQ(none.call(), Value(0));
}

TEST(Handler, ToFunctionIsMadeOnceAndOutlivesTheHandler) {
  std::shared_ptr<std::function<Value()>> bound;
  {
    Handler h([] { return std::string("hi"); });
    bound = h.toFunction();
    EXPECT_EQ(h.toFunction(), bound);
    h.destory();
    // destory() drops the cached function. The old one is still held here, so a new one cannot
    // reuse its address and compare equal by chance.
    EXPECT_NE(h.toFunction(), bound);
  }
  EXPECT_EQ((*bound)(), Value("hi"));
}
