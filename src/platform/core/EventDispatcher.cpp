/*
 * Keeps listeners per event type and carries an event through the capture, target and bubble
 * phases. A dispatch reads the ancestors once, then runs invoke on them from the farthest inward,
 * on the object itself, and, for a bubbling event, back outward. Each invoke walks a copy of the
 * list, so handlers may add or remove listeners as it runs; the removed flag, shared by the copy
 * and the live list, makes the walk skip an entry dropped meanwhile.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

namespace platform {

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener,
                                       bool useCapture, int priority, bool) {
  if (!listener) return;
  auto& list = listeners_[type];
  for (const auto& r : list)
    if (!r->removed && r->listener == listener && r->useCapture == useCapture) return;
  auto reg = std::make_shared<Registration>(
      Registration{listener, useCapture, priority, nextOrder_++, false});
  // Higher priority first; equal priorities keep registration order.
  auto pos =
      std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
  // With priorities 5, 0, 0 in the list, a new 3 goes before the first 0, while a new 0 finds
  // nothing lower and goes last.
  list.insert(pos, std::move(reg));
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener,
                                          bool useCapture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto r = list.begin(); r != list.end(); ++r) {
    if ((*r)->listener == listener && (*r)->useCapture == useCapture) {
      (*r)->removed = true;  // a dispatch under way holds its own copy of the list
      list.erase(r);
      break;
    }
  }
  // A type nobody listens to leaves no entry behind in the map.
  if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, const Listener& listener,
                                       bool useCapture) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const auto& r) {
    return r->listener == listener && r->useCapture == useCapture;
  });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  for (const auto& a : eventAncestors())
    if (a->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::invoke(Event& event, EventPhase phase, bool capture) {
  auto it = listeners_.find(event.type_);
  if (it == listeners_.end()) return;
  const List snapshot = it->second;  // listeners added now wait for the next event
  event.phase_ = phase;
  event.currentTarget_ = this;
  for (const auto& r : snapshot) {
    if (r->removed) continue;
    if (phase != EventPhase::AtTarget && r->useCapture != capture) continue;
    // Capture listeners run only while the event passes through ancestors, so the target itself
    // skips its own.
    if (phase == EventPhase::AtTarget && r->useCapture) continue;
    Listener keep = r->listener;
    (*keep)(event);
    // This flag ends the walk at once, while stopped_ lets the remaining listeners of this object
    // run and is tested only between objects.
    if (event.stoppedNow_) return;
  }
}

bool EventDispatcher::dispatchEvent(Event& original) {
  // An event that was dispatched before travels again as a fresh copy.
  EventPtr copy;
  Event* ev = &original;
  if (original.dispatched_) {
    copy = original.clone();
    ev = copy.get();
  }
  Event& event = *ev;
  event.dispatched_ = true;
  auto selfHold = weak_from_this().lock();  // a handler may drop the last other owner
  EventDispatcher* target = wrappedTarget_ ? wrappedTarget_ : this;
  event.target_ = target;
  // The path is fixed before any handler runs, so a handler that moves the object does not change
  // who hears this event.
  auto ancestors = eventAncestors();

  // The list starts at the nearest ancestor, so the reverse walk begins at the top: for parent,
  // root the calls go root, parent, target, parent, root.
  for (auto a = ancestors.rbegin(); a != ancestors.rend() && !event.stopped_; ++a)
    (*a)->invoke(event, EventPhase::Capturing, true);
  if (!event.stopped_) invoke(event, EventPhase::AtTarget, false);
  if (event.bubbles_)
    for (auto a = ancestors.begin(); a != ancestors.end() && !event.stopped_; ++a)
      (*a)->invoke(event, EventPhase::Bubbling, false);

  event.phase_ = EventPhase::None;
  event.currentTarget_ = nullptr;
  return !event.prevented_;
}

}  // namespace platform
