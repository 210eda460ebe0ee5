#pragma once

#include <memory>
#include <string>

namespace platform {
class Stage;
}

namespace vorn::ui::containers {
class View;
}

namespace vorn::display {

// What the rest of the system sees of the application root (System::app()).
class IApp {
 public:
  virtual ~IApp() = default;

  // The layer the screen navigator puts the root screen into.
  virtual std::shared_ptr<ui::containers::View> application() const = 0;
  // Above the application layer: the popup manager places popups in its content pane; flying
  // icons are added to it directly.
  virtual std::shared_ptr<ui::containers::View> popupLayer() const = 0;
  virtual std::shared_ptr<platform::Stage> stage() const = 0;

  // The logical size of the stage, not the bounds of what the root draws.
  virtual double width() const = 0;
  virtual double height() const = 0;
  // The device's full-screen size, read once at start-up.
  virtual int fullWidth() const = 0;
  virtual int fullHeight() const = 0;

  virtual bool isFullScreen() const = 0;
  // Always true when not full screen.
  virtual bool isInteractive() const = 0;
  virtual bool isOriectsAuto() const = 0;
  // "landscape" or "portrait".
  virtual std::string aspect() const = 0;
};

}  // namespace vorn::display
