#pragma once

#include <memory>

#include "platform/core/Event.h"

namespace platform {

class InteractiveObject;

// The stage's focus moving: "focusOut" on the object losing it, then "focusIn" on the one
// gaining it. Both bubble.
class FocusEvent : public Event {
 public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";

  FocusEvent(std::string type, const std::shared_ptr<InteractiveObject>& related = nullptr);
  std::string className() const override { return "platform::FocusEvent"; }
  std::shared_ptr<Event> clone() const override;

  // The other side of the move (not owned).
  std::shared_ptr<InteractiveObject> relatedObject() const { return related_.lock(); }

 protected:
  FocusEvent(const FocusEvent& other) = default;

 private:
  std::weak_ptr<InteractiveObject> related_;
};

}  // namespace platform
