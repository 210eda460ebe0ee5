/*
 * Provides an IApp for tests that need a root but no window: it holds a Stage without a backend
 * and reports one fixed size, both as its own size and as the full-screen size.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/display/Stage.h"
#include "vorn/display/IApp.h"

namespace vorn::test {

// A root that only answers questions: a stage without drawing and a chosen full-screen size.
class FakeApp : public display::IApp {
 public:
  // The stage is built from the parameters and not from the members, because stage_ is declared
  // first and the two sizes are not yet set at that point.
  explicit FakeApp(int fullWidth = 640, int fullHeight = 1136)
      : stage_(platform::Stage::create(stageOptions(fullWidth, fullHeight))),
        fullWidth_(fullWidth),
        fullHeight_(fullHeight) {}

  static platform::StageOptions stageOptions(int w, int h) {
    platform::StageOptions o;
    o.width = w;
    o.height = h;
    o.backend = platform::StageOptions::Backend::None;
    // The main loop does not drive this stage, so frames turned by a test leave it alone.
    o.attachToLoop = false;
    return o;
  }

  // There are no views behind this root; code that asks for a layer gets null.
  std::shared_ptr<ui::containers::View> application() const override { return nullptr; }
  std::shared_ptr<ui::containers::View> popupLayer() const override { return nullptr; }
  std::shared_ptr<platform::Stage> stage() const override { return stage_; }
  double width() const override { return fullWidth_; }
  double height() const override { return fullHeight_; }
  int fullWidth() const override { return fullWidth_; }
  int fullHeight() const override { return fullHeight_; }
  bool isFullScreen() const override { return true; }
  bool isInteractive() const override { return true; }
  bool isOriectsAuto() const override { return false; }
  std::string aspect() const override { return "portrait"; }

 private:
  std::shared_ptr<platform::Stage> stage_;
  int fullWidth_;
  int fullHeight_;
};

}  // namespace vorn::test
