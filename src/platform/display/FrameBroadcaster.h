#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MainLoop.h"

namespace platform {

class DisplayObject;

// Delivers the broadcast events ("enterFrame", "activate", "deactivate") to every display
// object that listens for them, on the stage or not. Display objects book themselves when a
// listener for one of these types is added; the book holds them weakly. "enterFrame" goes out in
// the loop's EnterFrame phase, in booking order.
class FrameBroadcaster {
 public:
  static FrameBroadcaster& instance();
  static bool isBroadcastType(const std::string& type);

  void book(const std::string& type, const std::shared_ptr<DisplayObject>& object);
  // Dispatches a plain event of the type to every booked object still listening for it.
  void broadcast(const std::string& type);

 private:
  FrameBroadcaster() = default;
  std::map<std::string, std::vector<std::weak_ptr<DisplayObject>>> booked_;
  MainLoop::HookId hook_ = 0;
};

}  // namespace platform
