#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Sprite.h"
#include "vorn/display/IApp.h"

namespace vorn::display {

// The root display object of the application and the base of the application class. When it
// first stands on the stage it registers with System, hands its diagnostics flags to Debug, sets
// the stage's scale mode and display state, works out the logical stage size, creates the
// application layer and the popup layer above it, gives them to the popup manager, starts
// listening for the device keys, stage resizes and focus changes, and then calls init().
//
// Only the first root of a process starts; a later one stays inert. A subclass must supply
// init(), so the abstract root itself cannot be made.
class App : public platform::Sprite, public IApp {
 public:
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  ~App() override;
  std::string className() const override { return "vorn.display::App"; }

  std::shared_ptr<ui::containers::View> application() const override { return application_; }
  std::shared_ptr<ui::containers::View> popupLayer() const override { return popupLayer_; }
  std::shared_ptr<platform::Stage> stage() const override { return platform::Sprite::stage(); }
  // The logical stage size, not the bounds of what the root draws.
  double width() const override { return logical_.width; }
  double height() const override { return logical_.height; }
  int fullWidth() const override { return full_.width; }
  int fullHeight() const override { return full_.height; }
  bool isFullScreen() const override;
  bool isInteractive() const override;
  bool isOriectsAuto() const override;
  std::string aspect() const override;
  bool isNoBack() const;

  std::uint32_t state() const { return state_; }
  std::uint32_t flags() const { return flags_; }
  // Start-up has run (false for a root that came after the first).
  bool started() const { return started_; }

  // Sets the stage's scale mode from the scale bits of `value` (exactly one of them; anything
  // else leaves the scale mode alone) and then the display state from the root's state bits.
  void setMode(std::uint32_t value);
  // Fixes a new logical size (and given size, so later resizes keep it). Calls no hook.
  void setSize(int w, int h);

  // The logical size for the state bits, the given size, the device's full-screen size and the
  // stage's current size.
  static Size sizeFor(std::uint32_t state, Size given, Size full, Size stage);

 protected:
  explicit App(std::uint32_t state = 0, std::uint32_t flags = 0, int width = 0, int hight = 0);

  // Called once at the end of start-up.
  virtual void init() = 0;
  // After a stage resize changed the logical size.
  virtual void resize();
  // The application came to the foreground or went to the background; they alternate,
  // beginning with the first activation.
  virtual void activate() {}
  virtual void deActivate() {}
  // A key-down of the Back, Menu or Home key, whose default action is already prevented.
  virtual void onKeyMainDown(platform::KeyboardEvent&) {}

 private:
  void startUp();
  void listenForStage();
  void onStageResize();
  void onFocus(bool active);
  void onKeyDown(platform::Event& event);
  void listenForFocus(bool activation);
  Size currentSize() const;

  std::uint32_t state_;
  std::uint32_t flags_;
  Size given_;
  Size logical_;
  Size full_;
  bool started_ = false;
  std::shared_ptr<ui::containers::View> application_;
  std::shared_ptr<ui::containers::View> popupLayer_;

  platform::Listener addedListener_;
  platform::Listener keyListener_;
  platform::Listener resizeListener_;
  platform::Listener activateListener_;
  platform::Listener deactivateListener_;
  // The stage the listeners above were registered on (not owned).
  std::weak_ptr<platform::Stage> listenedStage_;
};

}  // namespace vorn::display
