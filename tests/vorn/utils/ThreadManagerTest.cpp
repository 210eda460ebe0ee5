/*
 * Drives the thread manager frame by frame under a hand-moved clock and checks who is run, in what
 * order and with what interval. Probes record the intervals they receive, may append their name to
 * a shared log, and may change the list from inside their own run. The manager and the date timer
 * are process-wide, so the fixture disposes both around each test. Since the first frame after a
 * reset just sets the time base, tests spend one frame before they expect a call.
 */
#include "vorn/utils/ThreadManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "vorn/utils/DateTimer.h"

using vorn::utils::IRunnable;
using vorn::utils::ThreadManager;

namespace {

// Records the interval first and calls onRun last, so a hook may remove or release the probe after
// its result is stored.
struct Probe : IRunnable {
  explicit Probe(std::string name = "", std::string* log = nullptr)
      : name(std::move(name)), log(log) {}
  void run(int interval) override {
    intervals.push_back(interval);
    if (log) *log += name;
    if (onRun) onRun();
  }
  std::string name;
  // Borrowed, may be null. Probes sharing one string reveal their relative order, and the string
  // has to outlive their runs.
  std::string* log;
  std::vector<int> intervals;
  std::function<void()> onRun;
};

// Registered as a type, without an object, so its record is static and survives from test to test
// until cleared.
struct ClassEntry {
  static inline std::vector<int> seen;
  static void run(int interval) { seen.push_back(interval); }
};

class ThreadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    ThreadManager::getInstance()->dispose();
    vorn::utils::DateTimer::getInstance()->dispose();
  }
  // The clock moves before the frame runs, so the pass sees the new time. A negative value turns
  // the clock back.
  void frame(double ms) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }
  // The manager may have no thread object yet; that counts as not listening.
  bool listening() {
    auto* thread = ThreadManager::getInstance()->thread();
    return thread && thread->listening();
  }

  // As a fixture member it exists before SetUp and until after TearDown, so both resets happen
  // while it is alive.
  platform::ManualClock clock{1000};
};

}  // namespace

TEST_F(ThreadManagerTest, FirstFrameRunsNothingThenIntervalsFollowTheClock) {
  auto a = std::make_shared<Probe>();
  ThreadManager::add(a);
  frame(16);
  EXPECT_TRUE(a->intervals.empty());
  // The clock reads 1016, 1049 and 1066.9 at the three frames. The differences are 33 and 17.9,
  // and the fraction is cut off.
  frame(33);
  frame(17.9);
  EXPECT_EQ(a->intervals, (std::vector<int>{33, 17}));
}

TEST_F(ThreadManagerTest, AfterALongIdleTheFirstIntervalIsCapped) {
  auto a = std::make_shared<Probe>();
  ThreadManager::add(a);
  frame(16);
  frame(16);
  ThreadManager::remove(a);
  EXPECT_FALSE(listening());
  for (int i = 0; i < 10; ++i) frame(1000);

  // Dropping the last entry stops the listening but keeps the previous frame time of 1032. The
  // next pass therefore sees a gap of 10016 ms, which is cut to 3000.
  auto b = std::make_shared<Probe>();
  ThreadManager::add(b);
  frame(16);
  EXPECT_EQ(b->intervals, std::vector<int>{3000});
}

TEST_F(ThreadManagerTest, SpeedScalesTheCappedIntervalAndABackwardClockGivesZero) {
  auto a = std::make_shared<Probe>();
  ThreadManager::add(a);
  // The cap comes before the scaling: 5000 becomes 3000, then 1500, whereas scaling first would
  // give 2500. 33 gives 16.5, cut to 16, and the step back by 20 gives 0 instead of a negative
  // interval.
  ThreadManager::getInstance()->thread()->speed = 0.5;
  frame(10);
  frame(5000);
  frame(33);
  frame(-20);
  EXPECT_EQ(a->intervals, (std::vector<int>{1500, 16, 0}));
}

TEST_F(ThreadManagerTest, MostRecentEntryRunsFirst) {
  std::string log;
  auto a = std::make_shared<Probe>("a", &log);
  auto b = std::make_shared<Probe>("b", &log);
  auto c = std::make_shared<Probe>("c", &log);
  for (const auto& p : {a, b, c}) ThreadManager::add(p);
  frame(1);
  frame(1);
  EXPECT_EQ(log, "cba");
}

TEST_F(ThreadManagerTest, ChangesDuringAPass) {
  std::string log;
  auto a = std::make_shared<Probe>("a", &log);
  auto b = std::make_shared<Probe>("b", &log);
  auto c = std::make_shared<Probe>("c", &log);
  auto late = std::make_shared<Probe>("L", &log);
  ThreadManager::add(a);
  ThreadManager::add(b);
  ThreadManager::add(c);
  // c leaves by itself and brings a newcomer; b takes a out before its turn.
  c->onRun = [&] {
    ThreadManager::remove(c);
    ThreadManager::add(late);
  };
  // On the third frame this removes a once more, which has no effect.
  b->onRun = [&] { ThreadManager::remove(a); };
  frame(1);
  frame(1);
  // The newcomer waits for the next pass, and a is skipped although it was in the list when this
  // pass began.
  EXPECT_EQ(log, "cb");
  // As the most recent entry, the newcomer now runs ahead of b.
  frame(1);
  EXPECT_EQ(log, "cbLb");
}

TEST_F(ThreadManagerTest, EntryLeavingAndLosingItsOwnerFinishesItsRun) {
  auto owner = std::make_shared<Probe>();
  // A weak pointer lets the test see when the probe dies without keeping it alive itself.
  std::weak_ptr<Probe> watch = owner;
  ThreadManager::add(owner);
  bool aliveInRun = false;
  owner->onRun = [&] {
    ThreadManager::remove(watch.lock());
    // This releases the test's last strong reference while the probe's own hook is executing. The
    // pass must hold one of its own until run returns, or the hook would be destroyed under its
    // feet.
    owner.reset();
    aliveInRun = !watch.expired();
  };
  frame(1);
  frame(1);
  EXPECT_TRUE(aliveInRun);
  EXPECT_TRUE(watch.expired());
}

TEST_F(ThreadManagerTest, EntryWhoseOwnerLetItGoIsDroppedNotCalled) {
  std::string log;
  auto kept = std::make_shared<Probe>("k", &log);
  ThreadManager::add(kept);
  {
    auto forgotten = std::make_shared<Probe>("f", &log);
    // The list does not own its entries: the probe dies at the end of this block and the pass
    // discards what remains of it.
    ThreadManager::add(forgotten);
  }
  frame(1);
  frame(1);
  EXPECT_EQ(log, "k");
  EXPECT_EQ(ThreadManager::size(), 1u);
  // Listening stops here because the dead entry no longer counts.
  ThreadManager::remove(kept);
  EXPECT_FALSE(listening());
}

TEST_F(ThreadManagerTest, SameEntryTwiceRunsOnceAndLastRemovalStopsListening) {
  auto a = std::make_shared<Probe>();
  ThreadManager::add(a);
  ThreadManager::add(a);
  EXPECT_EQ(ThreadManager::size(), 1u);
  EXPECT_TRUE(listening());
  frame(1);
  frame(1);
  EXPECT_EQ(a->intervals.size(), 1u);
  ThreadManager::remove(a);
  EXPECT_FALSE(ThreadManager::contains(a));
  EXPECT_FALSE(listening());
  ThreadManager::remove(a);  // not in the list: nothing
}

TEST_F(ThreadManagerTest, StopAndStart) {
  auto a = std::make_shared<Probe>();
  ThreadManager::stop();
  ThreadManager::add(a);
  EXPECT_FALSE(listening());
  // While stopped, this frame does not set the time base. The frame after start does, so the first
  // interval is 5.
  frame(1);
  ThreadManager::start();
  EXPECT_TRUE(listening());
  frame(1);
  frame(5);
  EXPECT_EQ(a->intervals, std::vector<int>{5});
  ThreadManager::stop();
  EXPECT_FALSE(listening());
  EXPECT_EQ(ThreadManager::getInstance()->state(), 0);
}

TEST_F(ThreadManagerTest, ClearAndPauseHandNothingOn) {
  auto a = std::make_shared<Probe>();
  ThreadManager::add(a);
  frame(1);
  frame(5);
  ThreadManager::clear();
  // After clear() this frame calls nothing, yet the entry stays registered: it gets 11 below
  // without being added again.
  frame(7);
  EXPECT_EQ(a->intervals, std::vector<int>{5});
  auto* thread = ThreadManager::getInstance()->thread();
  thread->pause = true;
  // Had the pause frozen the previous frame time, the last interval would be 9 + 11 = 20.
  frame(9);
  thread->pause = false;
  frame(11);
  // The paused frame still moved the previous frame time on.
  EXPECT_EQ(a->intervals, (std::vector<int>{5, 11}));
}

TEST_F(ThreadManagerTest, FunctionAndClassEntries) {
  std::vector<int> seen;
  auto f =
      std::make_shared<std::function<void(int)>>([&](int interval) { seen.push_back(interval); });
  ClassEntry::seen.clear();
  ThreadManager::addFunction(f);
  // Adding the same function object again has no effect, so it is called once per pass.
  ThreadManager::addFunction(f);
  ThreadManager::addClass<ClassEntry>();
  frame(1);
  frame(4);
  EXPECT_EQ(seen, std::vector<int>{4});
  EXPECT_EQ(ClassEntry::seen, std::vector<int>{4});
  ThreadManager::removeFunction(f);
  ThreadManager::removeClass<ClassEntry>();
  EXPECT_EQ(ThreadManager::size(), 0u);
  EXPECT_FALSE(listening());
}
