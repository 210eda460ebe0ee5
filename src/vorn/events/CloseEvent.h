#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace vorn::events {

// The result of a popup: `detail` is ENTER for OK, CANCEL for cancel or a plain close.
class CloseEvent : public platform::Event {
 public:
  static constexpr const char* CLOSE = "close";
  static constexpr int CANCEL = 0;
  static constexpr int ENTER = 1;

  explicit CloseEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}

  std::string className() const override { return "vorn.events::CloseEvent"; }
  std::shared_ptr<platform::Event> clone() const override {
    return std::shared_ptr<platform::Event>(new CloseEvent(*this));
  }

  int detail = 0;

 protected:
  CloseEvent(const CloseEvent& other) = default;
};

}  // namespace vorn::events
