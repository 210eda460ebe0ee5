#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/ThreadManager.h"

namespace vorn::testing {

// A logic stage (no drawing), a hand-driven clock and a clean frame pump for each test.
class DisplayFixture : public ::testing::Test {
 public:
  void SetUp() override {
    reset();
    stage = logicStage();
  }

  // A 640 x 1136 stage that draws nothing and is stepped by hand.
  static platform::StagePtr logicStage() {
    platform::StageOptions options;
    options.backend = platform::StageOptions::Backend::None;
    options.attachToLoop = false;
    options.width = 640;
    options.height = 1136;
    return platform::Stage::create(options);
  }
  void TearDown() override {
    stage.reset();
    // Let deferred calls still pending run out under this clock.
    frame(1);
    reset();
  }
  static void reset() {
    utils::ThreadManager::getInstance()->dispose();
    utils::DateTimer::getInstance()->dispose();
  }
  void frame(double ms = 16) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }

  platform::ManualClock clock{1000};
  platform::StagePtr stage;
};

}  // namespace vorn::testing
