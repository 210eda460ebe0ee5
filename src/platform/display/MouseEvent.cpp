/*
 * Builds pointer events and copies them.
 */
#include "platform/display/MouseEvent.h"

#include "platform/display/InteractiveObject.h"

namespace platform {

// Wheel delta, modifiers, touch flag and related object keep their defaults until set.
MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX,
                       double localY, double stageX, double stageY, bool buttonDown)
    : Event(std::move(type), bubbles, cancelable),
      localX_(localX),
      localY_(localY),
      stageX_(stageX),
      stageY_(stageY),
      buttonDown_(buttonDown) {}

std::shared_ptr<Event> MouseEvent::clone() const {
  // The related object is copied as a weak link, so a clone does not extend its life.
  return std::shared_ptr<Event>(new MouseEvent(*this));
}

}  // namespace platform
