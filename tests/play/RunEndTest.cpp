// How the accounts driver ends a run: the loop is told to end once the zero wait is over, also
// when a screen waits after it in the same frame (a girl whose motion ends then), which replaces
// the zero wait on the one sleep timer the screens share; the screen's wait never runs.
#include <gtest/gtest.h>

#include "drivers/RunEnd.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "vorn/utils/Sleep.h"

namespace {

using platform::MainLoop;

// Runs frames, each one frame interval later, until the loop is told to end or `most` have
// run; the frames run.
int framesUntilQuit(platform::ManualClock& clock, int most) {
  auto& loop = MainLoop::instance();
  int frames = 0;
  while (frames < most) {
    loop.run(1);  // one frame; run() forgets an earlier quit first
    ++frames;
    if (loop.quitting()) break;
    clock.advance(1000.0 / loop.frameRate());
  }
  return frames;
}

// A run ended from the frame: `waitAfter` makes a screen wait later in that same frame.
struct EndedRun {
  int frames = 0;
  bool quit = false;
  int code = -1;
  bool screenWaitRan = false;
};

EndedRun endRun(bool waitAfter) {
  platform::ManualClock clock;
  auto& loop = MainLoop::instance();
  RunEnd end;
  EndedRun run;
  bool* screenWaitRan = &run.screenWaitRan;
  auto hook = loop.addHook(MainLoop::Phase::EnterFrame, [&end, waitAfter, screenWaitRan] {
    if (end.frame()) return;
    end.request(4);
    end.request(0);  // a second end changes nothing
    if (waitAfter) vorn::utils::Sleep(20000, [screenWaitRan] { *screenWaitRan = true; });
  });
  run.frames = framesUntilQuit(clock, 10);
  run.quit = loop.quitting();
  run.code = loop.exitCode();
  loop.removeHook(hook);
  // Long past the screen's wait: it was cut short, so it never runs.
  clock.advance(30000);
  loop.run(1);
  return run;
}

TEST(RunEnd, EndsTheLoopTheFrameAfterTheZeroWait) {
  EndedRun run = endRun(false);
  EXPECT_TRUE(run.quit);
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(run.frames, 2);
}

TEST(RunEnd, EndsTheLoopWhenAScreenWaitsAfterTheZeroWait) {
  EndedRun run = endRun(true);
  EXPECT_TRUE(run.quit) << "the screen's wait replaced the end, and the run would never end";
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(run.frames, 3);
  EXPECT_FALSE(run.screenWaitRan);
}

}  // namespace
