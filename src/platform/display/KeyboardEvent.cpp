/*
 * Builds key events and copies them.
 */
#include "platform/display/KeyboardEvent.h"

namespace platform {

KeyboardEvent::KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode,
                             bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), keyCode_(keyCode), charCode_(charCode) {}

std::shared_ptr<Event> KeyboardEvent::clone() const {
  // Plain new, because make_shared cannot reach the protected copy constructor; the copy keeps the
  // modifier flags.
  return std::shared_ptr<Event>(new KeyboardEvent(*this));
}

}  // namespace platform
