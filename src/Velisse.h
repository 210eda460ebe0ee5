#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "vorn/display/App.h"

// The application class the platform starts: it picks the logical stage for the platform,
// clips to it, starts the shared services, hands both layers to the navigator and starts the
// start-up walk a second later, standing on the start-up backdrop from the first frame until the
// game is entered. During play the Back key asks whether to quit, and focus
// changes go to the navigator.
class Velisse : public vorn::display::App {
 public:
  // Full screen, interactive, unscaled (259).
  static constexpr std::uint32_t STATE = 259;
  static constexpr double FIRST_FLOW_DELAY = 1000;

  Velisse();
  std::string className() const override { return "Velisse"; }

  // True while the quit prompt is up.
  bool closed() const { return closed_; }

  // The quit prompt's text in a language; "" for any language without one.
  static std::string quitText(const std::string& language);

 protected:
  void init() override;
  void onKeyMainDown(platform::KeyboardEvent& e) override;
  void activate() override;
  void deActivate() override;
  void resize() override;

 private:
  void showBackdrop();
  void dropBackdropInGame();

  bool closed_ = false;
  platform::DisplayObjectPtr backdrop_;
  platform::Listener backdropWatch_;
};
