#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace vorn::events {

// A view's logical size changed ("resize" on the view, "child_resize" on its parent).
class ResizeEvent : public platform::Event {
 public:
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* CHILD_RESIZE = "child_resize";

  // x is the logical width, y the logical height.
  struct Size {
    double x = 0;
    double y = 0;
    bool operator==(const Size&) const = default;
  };

  explicit ResizeEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}

  std::string className() const override { return "vorn.events::ResizeEvent"; }
  std::shared_ptr<platform::Event> clone() const override {
    return std::shared_ptr<platform::Event>(new ResizeEvent(*this));
  }

  Size size;
  Size oldSize;
  // The view whose size changed, for "child_resize".
  platform::ObjectPtr child;

 protected:
  ResizeEvent(const ResizeEvent& other) = default;
};

}  // namespace vorn::events
