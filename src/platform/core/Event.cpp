/*
 * Builds events and copies them for redispatch: a copy keeps the type and flags but starts with no
 * target, phase or stop marks.
 */
#include "platform/core/Event.h"

namespace platform {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::Event(const Event& other)
    : Object(), type_(other.type_), bubbles_(other.bubbles_), cancelable_(other.cancelable_) {}

std::shared_ptr<Event> Event::clone() const {
  return std::shared_ptr<Event>(new Event(*this));
}

}  // namespace platform
