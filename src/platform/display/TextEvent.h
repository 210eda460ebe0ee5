#pragma once

#include <string>

#include "platform/core/Event.h"

namespace platform {

// Text typed while an object that wants text input has the focus ("textInput", UTF-8). It
// bubbles and can be cancelled.
class TextEvent : public Event {
 public:
  static constexpr const char* TEXT_INPUT = "textInput";

  TextEvent(std::string type, std::string text, bool bubbles = true, bool cancelable = true)
      : Event(std::move(type), bubbles, cancelable), text_(std::move(text)) {}
  std::string className() const override { return "platform::TextEvent"; }
  std::shared_ptr<Event> clone() const override {
    return std::shared_ptr<Event>(new TextEvent(*this));
  }
  const std::string& text() const { return text_; }

 protected:
  TextEvent(const TextEvent& other) = default;

 private:
  std::string text_;
};

}  // namespace platform
