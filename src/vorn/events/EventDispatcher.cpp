/*
 * Registration goes to the platform dispatcher first and is then entered in book_, and single
 * removals update both in the same order. Bulk removals start from the book instead, which calls
 * back through unregister() for each listener it lets go.
 */
#include "vorn/events/EventDispatcher.h"

namespace vorn::events {

// The callback goes past this class's removeEventListener(), which would edit the book during a
// bulk removal.
ListenerBook::Unregister EventDispatcher::unregister() {
  return [this](const std::string& type, const platform::Listener& listener, bool useCapture) {
    platform::EventDispatcher::removeEventListener(type, listener, useCapture);
  };
}

void EventDispatcher::addEventListener(const std::string& type, const platform::Listener& listener,
                                       bool useCapture, int priority, bool useWeakReference) {
  platform::EventDispatcher::addEventListener(type, listener, useCapture, priority,
                                              useWeakReference);
  book_.book(type, listener, useCapture);
}

void EventDispatcher::removeEventListener(const std::string& type,
                                          const platform::Listener& listener, bool useCapture) {
  // Nothing is unbooked either when the platform has no listener of this type.
  if (!hasEventListener(type)) return;
  platform::EventDispatcher::removeEventListener(type, listener, useCapture);
  book_.unbook(type, listener, useCapture);
}

void EventDispatcher::removeWithEventListener(const std::string& type, bool useCapture) {
  book_.removeType(*this, type, useCapture, unregister());
}

void EventDispatcher::removeAllEventListener() {
  if (book_.empty()) return;
  book_.removeAll(*this, unregister());
}

void EventDispatcher::dispatchWithEvent(const std::string& type, bool bubbles,
                                        const platform::Value& data) {
  // An event without a type is dropped here and never reaches dispatchEvent().
  if (type.empty()) return;
  // The data is not carried; it only decides whether the event can be cancelled.
  platform::Event event(type, bubbles, !data.isEmpty());
  dispatchEvent(event);
}

}  // namespace vorn::events
