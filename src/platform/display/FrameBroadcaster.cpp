/*
 * Keeps a list of weakly held display objects for each event type and sends each listening one a
 * fresh event, with "enterFrame" driven by a main loop hook.
 */
#include "platform/display/FrameBroadcaster.h"

#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"

namespace platform {

FrameBroadcaster& FrameBroadcaster::instance() {
  static FrameBroadcaster broadcaster;
  return broadcaster;
}

bool FrameBroadcaster::isBroadcastType(const std::string& type) {
  return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}

void FrameBroadcaster::book(const std::string& type, const std::shared_ptr<DisplayObject>& object) {
  // Creates the list on first use. An object is booked once per type, however many listeners it
  // adds.
  auto& list = booked_[type];
  for (const auto& w : list)
    if (w.lock() == object) return;
  list.push_back(object);
  if (!hook_ && type == Event::ENTER_FRAME)
    hook_ = MainLoop::instance().addHook(MainLoop::Phase::EnterFrame,
                                         [this] { broadcast(Event::ENTER_FRAME); });
}

void FrameBroadcaster::broadcast(const std::string& type) {
  auto it = booked_.find(type);
  if (it == booked_.end()) return;
  auto& list = it->second;
  // Forget objects that died or stopped listening; objects booked during the broadcast wait.
  std::erase_if(list, [&](const auto& w) {
    auto o = w.lock();
    return !o || !o->hasEventListener(type);
  });
  // Handlers may book further objects and so grow the list, which would break iterating it. The
  // copy also keeps its objects alive until their turn.
  std::vector<std::shared_ptr<DisplayObject>> now;
  now.reserve(list.size());
  for (const auto& w : list)
    if (auto o = w.lock()) now.push_back(std::move(o));
  for (const auto& o : now) {
    // An earlier handler of this same broadcast may have removed the listener.
    if (!o->hasEventListener(type)) continue;
    Event e(type);
    o->dispatchEvent(e);
  }
}

}  // namespace platform
