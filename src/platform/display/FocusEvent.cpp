/*
 * Builds bubbling focus events that hold the related object weakly.
 */
#include "platform/display/FocusEvent.h"

#include "platform/display/InteractiveObject.h"

namespace platform {

FocusEvent::FocusEvent(std::string type, const std::shared_ptr<InteractiveObject>& related)
    : Event(std::move(type), true, false), related_(related) {}

std::shared_ptr<Event> FocusEvent::clone() const {
  // The copy constructor is protected, so std::make_shared could not call it.
  return std::shared_ptr<Event>(new FocusEvent(*this));
}

}  // namespace platform
