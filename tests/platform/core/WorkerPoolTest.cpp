#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using platform::WorkerPool;

namespace {

// Spins until `ready` holds; a bound only so that a fault fails instead of hanging.
template <typename Ready>
bool eventually(Ready ready) {
  for (int i = 0; i < 2000000; ++i) {
    if (ready()) return true;
    std::this_thread::yield();
  }
  return ready();
}

}  // namespace

TEST(WorkerPool, RunsJobsOffTheCallingThreadAndReusesAnIdleThread) {
  WorkerPool pool;
  std::promise<std::thread::id> first;
  pool.run([&] { first.set_value(std::this_thread::get_id()); });
  auto firstId = first.get_future().get();
  EXPECT_NE(firstId, std::this_thread::get_id());
  ASSERT_TRUE(eventually([&] { return pool.idle() == 1; }));

  std::promise<std::thread::id> second;
  pool.run([&] { second.set_value(std::this_thread::get_id()); });
  EXPECT_EQ(second.get_future().get(), firstId);
  EXPECT_EQ(pool.threads(), 1u);
}

TEST(WorkerPool, AJobThatBlocksHoldsUpNoOther) {
  WorkerPool pool;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> blocked{0};
  for (int i = 0; i < 3; ++i)
    pool.run([&blocked, released] {
      ++blocked;
      released.wait();
    });
  ASSERT_TRUE(eventually([&] { return blocked == 3; }));
  std::promise<void> other;
  pool.run([&] { other.set_value(); });
  other.get_future().get();  // would hang if it queued behind the blocked ones
  EXPECT_EQ(pool.threads(), 4u);
  release.set_value();
}

TEST(WorkerPool, ThreadsBeyondTheSpareOnesEndOnceIdle) {
  WorkerPool pool;
  std::size_t many = std::max<std::size_t>(std::thread::hardware_concurrency(), 4) + 3;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<std::size_t> started{0};
  for (std::size_t i = 0; i < many; ++i)
    pool.run([&started, released] {
      ++started;
      released.wait();
    });
  ASSERT_TRUE(eventually([&] { return started == many; }));
  EXPECT_EQ(pool.threads(), many);
  release.set_value();
  ASSERT_TRUE(eventually([&] { return pool.threads() == many - 3; }));
  EXPECT_EQ(pool.idle(), many - 3);
  // A retired thread is joined by the next run, which an idle thread takes.
  std::promise<void> after;
  pool.run([&] { after.set_value(); });
  after.get_future().get();
  EXPECT_EQ(pool.threads(), many - 3);
}

TEST(WorkerPool, EndingWaitsForJobsUnderWayAndQueued) {
  std::atomic<int> done{0};
  {
    WorkerPool pool;
    for (int i = 0; i < 8; ++i)
      pool.run([&] {
        std::this_thread::yield();
        ++done;
      });
  }
  EXPECT_EQ(done, 8);
}

// Jobs that keep handing work on while the pool closes, with threads retiring meanwhile: the
// close must end every thread, including one a job started while it was closing; a thread left
// joinable ends the program.
TEST(WorkerPool, ClosingWhileJobsQueueJobsLeavesNoThread) {
  const std::size_t spare = std::max<std::size_t>(std::thread::hardware_concurrency(), 4);
  for (int round = 0; round < 60; ++round) {
    std::atomic<int> ran{0};
    {
      WorkerPool pool;
      std::function<void(int)> chain = [&](int depth) {
        ++ran;
        if (depth == 0) return;
        // Short bursts: the pool grows past its spare threads, which then retire between runs.
        for (int i = 0; i < 2; ++i) pool.run([&chain, depth] { chain(depth - 1); });
      };
      for (std::size_t i = 0; i < spare + 4; ++i) pool.run([&chain] { chain(4); });
      if (round % 2) std::this_thread::yield();
      pool.close();
      EXPECT_EQ(pool.threads(), 0u);
    }
    EXPECT_GT(ran, 0);
  }
}

TEST(WorkerPool, AJobRunAfterTheCloseRunsOnTheCaller) {
  WorkerPool pool;
  pool.close();
  pool.close();  // a second close is harmless
  std::thread::id ranOn;
  pool.run([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(pool.threads(), 0u);
}
