#pragma once

#include <cstdint>

#include "platform/core/Event.h"

namespace platform {

// A key going down or up. Key events bubble and are cancelable: preventing the default action
// of the Back key keeps the application running.
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0,
                bool bubbles = true, bool cancelable = true);
  std::string className() const override { return "platform::KeyboardEvent"; }
  std::shared_ptr<Event> clone() const override;

  // See Keyboard.h; on a desktop Escape comes as BACK and F1 as MENU.
  std::uint32_t keyCode() const { return keyCode_; }
  // The character's code when the key types one, else 0.
  std::uint32_t charCode() const { return charCode_; }
  bool ctrlKey() const { return ctrl_; }
  bool altKey() const { return alt_; }
  bool shiftKey() const { return shift_; }
  void setModifiers(bool ctrl, bool alt, bool shift) {
    ctrl_ = ctrl;
    alt_ = alt;
    shift_ = shift;
  }

 protected:
  KeyboardEvent(const KeyboardEvent& other) = default;

 private:
  std::uint32_t keyCode_;
  std::uint32_t charCode_;
  bool ctrl_ = false, alt_ = false, shift_ = false;
};

}  // namespace platform
