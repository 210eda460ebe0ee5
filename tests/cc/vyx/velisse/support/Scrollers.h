#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweener.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/support/FakeApp.h"
#include "vorn/system/System.h"

namespace velisse_test {

// Counts the events of one type on one dispatcher.
struct EventCount {
  int n = 0;
  platform::Listener listener = platform::makeListener([this](platform::Event&) { ++n; });
  EventCount(platform::EventDispatcher& on, const std::string& type) {
    on.addEventListener(type, listener);
  }
};

// A root whose stage takes injected pointer events, a manual clock and a clean frame pump:
// gestures are driven event by event, time frame by frame.
class ScrollerFixture : public vorn::testing::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    vorn::system::System::reset();
    app = std::make_shared<vorn::test::FakeApp>(640, 1136);
    vorn::system::System::initialize(app);
    stage = app->stage();
  }
  void TearDown() override {
    platform::Tweener::killAll();
    vorn::system::System::reset();
    app.reset();
    DisplayFixture::TearDown();
  }

  void down(double x, double y) { stage->injectMouseDown(x, y); }
  void moveTo(double x, double y) { stage->injectMouseMove(x, y); }
  void up(double x, double y) { stage->injectMouseUp(x, y); }
  void frames(int n, double ms = 16) {
    for (int i = 0; i < n; ++i) frame(ms);
  }
  // Presses at (x, y), moves by (dx, dy) in `steps` equal moves one frame of `ms` apart, and
  // releases at the last point without a frame in between.
  void drag(double x, double y, double dx, double dy, int steps = 4, double ms = 16) {
    down(x, y);
    for (int i = 1; i <= steps; ++i) {
      frame(ms);
      moveTo(x + dx * i / steps, y + dy * i / steps);
    }
    up(x + dx, y + dy);
  }

  std::shared_ptr<vorn::test::FakeApp> app;
};

}  // namespace velisse_test
