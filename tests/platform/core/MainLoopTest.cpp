/*
 * Pins down when work posted to the main loop runs: not inside post, but in the next frame, along
 * with what that work posts in turn, until a time budget is used up. One test follows a finite
 * chain to its end, the other an endless one that has to be cut off.
 */
#include "platform/core/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using platform::MainLoop;

namespace {

// A queue that reads its files one after another, each read starting when the last completed.
struct ChainedReads {
  int left = 0;
  int done = 0;
  std::function<void()> step;
  explicit ChainedReads(int files) : left(files) {
    // Captures this, so the object must stay at its address until the chain ends. With 33 files
    // the 33rd run brings left from 1 to 0 and posts nothing more.
    step = [this] {
      ++done;
      if (--left > 0) MainLoop::instance().post(step);
    };
  }
  void start() { MainLoop::instance().post(step); }
};

}  // namespace

TEST(MainLoop, PostedWorkWaitsForTheNextFrameThenAChainOfCompletionsRunsInThatFrame) {
  ChainedReads reads(33);
  reads.start();
  EXPECT_EQ(reads.done, 0) << "never inside the call that posted it";
  MainLoop::instance().runFrame();
  EXPECT_EQ(reads.done, 33) << "one frame for the whole queue, not a frame a file";
}

TEST(MainLoop, ACompletionThatKeepsPostingIsCutOffByTheBudgetAndGoesOnNextFrame) {
  int runs = 0;
  bool stop = false;
  std::function<void()> again = [&] {
    ++runs;
    // Makes a run cost at least a millisecond, so the budget is spent after few runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!stop) MainLoop::instance().post(again);
  };
  MainLoop::instance().post(again);
  auto began = std::chrono::steady_clock::now();
  MainLoop::instance().runFrame();
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GT(runs, 1);
  EXPECT_LT(ms, MainLoop::POSTED_BUDGET_MS + 50) << "the frame is not held up";
  int first = runs;
  // One run is still pending from the cut-off frame. With stop set it posts no successor, so the
  // count grows by exactly one and the third frame adds nothing.
  stop = true;
  MainLoop::instance().runFrame();
  EXPECT_EQ(runs, first + 1) << "what was left runs in the next frame";
  MainLoop::instance().runFrame();
  EXPECT_EQ(runs, first + 1);
}
