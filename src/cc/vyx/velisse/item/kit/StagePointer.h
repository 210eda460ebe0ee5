#pragma once

#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/geom/Point.h"

namespace platform {
class Stage;
}

namespace cc::vyx::velisse::item {

// What a scroller hears of the pointer on the application root's stage: every press, and the
// moves and the release (the button coming up or the pointer leaving the window) only while it
// follows one press. The stage is held weakly and the listeners are dropped by close(), so a
// scroller that is gone or disposed is never called.
class StagePointer {
 public:
  StagePointer() = default;
  StagePointer(const StagePointer&) = delete;
  StagePointer& operator=(const StagePointer&) = delete;
  ~StagePointer();

  // Starts listening for presses on the root's stage (nothing without a root).
  void listen(platform::Listener press, platform::Listener move, platform::Listener release);
  bool listening() const { return !stage_.expired(); }
  // From a press to its release.
  void follow();
  void unfollow();
  bool following() const { return following_; }
  // Stops listening altogether.
  void close();

  // Where the pointer is, in stage pixels: the event's own point when it has one.
  platform::Point pointOf(const platform::Event& event) const;

 private:
  std::weak_ptr<platform::Stage> stage_;
  platform::Listener press_;
  platform::Listener move_;
  platform::Listener release_;
  bool following_ = false;
};

}  // namespace cc::vyx::velisse::item
