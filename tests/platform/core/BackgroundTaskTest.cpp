/*
 * Checks on which thread and in which frame the two callables of a background task run: the work
 * on a thread of its own, the delivery on the thread that pumps MainLoop. Delivery needs a frame,
 * so a test starts a task and then runs frames until a flag or finished() turns true. The
 * callables capture locals by reference, so a test has to see its task through before those locals
 * go out of scope.
 */
#include "platform/core/BackgroundTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using platform::BackgroundTask;
using platform::MainLoop;

namespace {

// Runs frames until `ready` holds; a bound only so that a fault fails instead of hanging.
template <typename Ready>
bool framesUntil(Ready ready) {
  for (int i = 0; i < 2000000; ++i) {
    if (ready()) return true;
    MainLoop::instance().runFrame();
    std::this_thread::yield();
  }
  return ready();
}

}  // namespace

TEST(BackgroundTask, DeliversOnTheMainThreadInALaterFrameAfterTheWork) {
  auto main = std::this_thread::get_id();
  std::thread::id workedOn, deliveredOn;
  bool delivered = false;
  auto task = BackgroundTask::start([&] { workedOn = std::this_thread::get_id(); },
                                    [&] {
                                      deliveredOn = std::this_thread::get_id();
                                      delivered = true;
                                    });
  // Holds however quickly the work ends, because delivery waits for a frame and none has run yet.
  EXPECT_FALSE(delivered);
  ASSERT_TRUE(framesUntil([&] { return delivered; }));
  EXPECT_NE(workedOn, main);
  EXPECT_EQ(deliveredOn, main);
  EXPECT_TRUE(task->finished());
}

TEST(BackgroundTask, ATaskThatBlocksHoldsUpNoOther) {
  std::atomic<bool> release{false};
  bool slowDone = false, quickDone = false;
  auto slow = BackgroundTask::start(
      [&] {
        while (!release) std::this_thread::yield();
      },
      [&] { slowDone = true; });
  // The slow work spins until release is set, so if both tasks shared one worker this one could
  // not start and framesUntil would run out.
  auto quick = BackgroundTask::start([] {}, [&] { quickDone = true; });
  ASSERT_TRUE(framesUntil([&] { return quickDone; }));
  EXPECT_FALSE(slowDone);
  release = true;
  ASSERT_TRUE(framesUntil([&] { return slowDone; }));
}

TEST(BackgroundTask, CancelledTaskStillFinishesWithoutDelivering) {
  std::atomic<bool> worked{false};
  bool delivered = false;
  auto task = BackgroundTask::start([&] { worked = true; }, [&] { delivered = true; });
  task->cancel();
  // Waits on finished() because the delivery flag is expected to stay false.
  ASSERT_TRUE(framesUntil([&] { return task->finished(); }));
  EXPECT_TRUE(worked);
  EXPECT_FALSE(delivered);
}

TEST(BackgroundTask, AnExceptionFromTheWorkReachesTheMainThread) {
  bool delivered = false;
  auto task =
      BackgroundTask::start([] { throw std::runtime_error("broken"); }, [&] { delivered = true; });
  bool thrown = false;
  // Uses its own loop because the exception comes out of runFrame, and framesUntil would let it
  // escape the test.
  for (int i = 0; i < 2000000 && !thrown; ++i) {
    try {
      MainLoop::instance().runFrame();
    } catch (const std::runtime_error& e) {
      thrown = true;
      EXPECT_STREQ(e.what(), "broken");
    }
    std::this_thread::yield();
  }
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(delivered);
  EXPECT_TRUE(task->finished());
}
