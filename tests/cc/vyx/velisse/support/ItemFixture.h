#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "cc/vyx/velisse/support/Folders.h"
#include "platform/core/Bytes.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/system/System.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/PopupManager.h"
#include "vorn/utils/ThreadManager.h"

namespace velisse_test {

// The application root of the game's full-screen layout, for widgets sized by the logical stage.
class TestRoot : public vorn::display::App {
 public:
  TestRoot()
      : App(vorn::display::AppMode::FULL_SCREEN | vorn::display::AppMode::SCREEN_INTERACTIVE |
            vorn::display::AppMode::MODE_NOSCALE) {}

 protected:
  void init() override {}
};

// Widgets over files of their own: both folders, a logic stage of 640 x 1136, a hand-driven
// clock and a clean frame pump for each test.
class ItemFixture : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    reset();
    stage = vorn::testing::DisplayFixture::logicStage();
  }

  void TearDown() override {
    if (root) {
      vorn::utils::PopupManager::getInstance()->dispose();
      root.reset();
      vorn::system::System::reset();
    }
    stage.reset();
    frame(1);
    reset();
    FoldersTest::TearDown();
  }

  static void reset() { vorn::testing::DisplayFixture::reset(); }

  // Puts the application root on the stage: System::app() and the popup layers.
  void startRoot() {
    vorn::system::System::reset();
    vorn::utils::PopupManager::getInstance()->dispose();
    root = std::make_shared<TestRoot>();
    stage->addChild(root);
  }

  void frame(double ms = 16) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }

  // Steps frames (work on worker threads goes on meanwhile) until `done` holds or about five
  // seconds have passed.
  void frameUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      frame(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Puts a file into the application's assets folder ("assets/" + relative).
  void putAsset(const std::string& relative, const platform::Bytes& bytes) {
    put(application_ / "assets" / relative, std::string(bytes.begin(), bytes.end()));
  }

  platform::ManualClock clock{1000};
  platform::StagePtr stage;
  std::shared_ptr<TestRoot> root;
};

}  // namespace velisse_test
