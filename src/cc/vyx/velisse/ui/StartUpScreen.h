#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// What the start-up screens share: the background they stand on, the stage size they centre
// by, and a one-time step that a shipped asset normally starts but that must come anyway when
// the asset fails or never arrives.
class StartUpScreen : public UI {
 public:
  // How long a start-up screen waits for its own asset before it goes on without it.
  static constexpr double ASSET_WAIT_MS = 5000;

  ~StartUpScreen() override;
  void dispose() override;

  // The login background as these screens place it, read and decoded at once into the asset
  // cache: the application shows it from its first frame, before the first screen (whose own copy
  // of the picture, the same cache entry, comes a moment after it opens) is there. Nothing when
  // the picture cannot be read.
  static platform::DisplayObjectPtr backdrop();

 protected:
  static constexpr const char* BACKGROUND = "ui/{lang}login_back.jpg";

  // The 768 x 1136 login background, its centre on the stage's centre.
  void addBackground();
  static double stageWidth();
  static double stageHeight();
  // Asks the navigator for the next screen, which it decides.
  static void flowOn();

  // Arms the step: it runs once, at the first of go() or, with `wait`, the wait's end.
  void armStep(std::function<void()> step, bool wait = true);
  // Runs the step now, unless it ran.
  void go();
  // The asset is there and its owner goes on by itself: the step and its wait are dropped.
  void disarm();

 private:
  void cancelWait();

  std::function<void()> step_;
  std::uint64_t wait_ = 0;
  bool stepped_ = false;
};

}  // namespace cc::vyx::velisse::ui
