#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/INavigator.h"
#include "cc/vyx/velisse/support/PictureFolders.h"
#include "platform/core/Event.h"
#include "support/TestServer.h"
#include "vorn/support/FakeApp.h"
#include "vorn/system/System.h"

namespace velisse_test {

// Stands in for the screen navigator and records what the widgets ask of it.
class RecordingNavigator : public cc::vyx::velisse::INavigator {
 public:
  void showProBar(bool show) override { proBars.push_back(show); }
  void flow(int id) override { flows.push_back(id); }
  std::vector<bool> proBars;
  std::vector<int> flows;
};

// Counts the events of one type that reach a dispatcher.
struct Heard {
  int count = 0;
  platform::Listener listener = platform::makeListener([this](platform::Event&) { ++count; });
  void on(platform::EventDispatcher& target, const std::string& type) {
    target.addEventListener(type, listener);
  }
};

// A picture test on a 600 x 960 logical stage (the Android one), with pictures written into the
// application folder and a recording navigator installed.
class KitTest : public PictureFoldersTest {
 protected:
  void SetUp() override {
    PictureFoldersTest::SetUp();
    vorn::system::System::reset();
    app = std::make_shared<vorn::test::FakeApp>(600, 960);
    vorn::system::System::initialize(app);
    vorn::system::System::setLanguage("zh-CN");
    navigator = std::make_shared<RecordingNavigator>();
    cc::vyx::velisse::Command::setNavigator(navigator);
  }
  void TearDown() override {
    cc::vyx::velisse::Command::setNavigator({});
    vorn::system::System::reset();
    app.reset();
    PictureFoldersTest::TearDown();
  }
  void tap(double x, double y) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }
  // Runs frames until the condition holds (pictures decode and load on later frames).
  static bool until(const std::function<bool()>& done) { return testsupport::runFramesUntil(done); }

  std::shared_ptr<vorn::test::FakeApp> app;
  std::shared_ptr<RecordingNavigator> navigator;
};

}  // namespace velisse_test
