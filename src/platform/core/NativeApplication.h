#pragma once

#include "platform/core/EventDispatcher.h"

namespace platform {

// The running application, one per process. It hears every key-down and key-up whatever has
// the focus ("keyDown"/"keyUp" KeyboardEvents, dispatched before the display list gets them and
// sharing its default action), and "activate"/"deactivate" when the window gains or loses the
// focus.
class NativeApplication : public EventDispatcher {
 public:
  static NativeApplication& instance();
  std::string className() const override { return "platform::NativeApplication"; }

  // Ends the main loop after the frame under way; the process exits with `code`.
  void exit(int code = 0);

 private:
  struct Tag {
    explicit Tag() = default;
  };

 public:
  explicit NativeApplication(Tag) {}
};

}  // namespace platform
