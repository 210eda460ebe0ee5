#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// The name field the naming dialogs share: at most 8 typed characters of digits, Latin letters
// and common CJK ideographs; each change is filtered and, when its width fits, held. The held
// name, not the field, is what the dialogs test and send.
class NameField {
 public:
  static constexpr int MAX_CHARS = 8;
  static constexpr int MAX_WIDTH = 8;
  static constexpr const char* ALLOWED = "0-9a-zA-Z一-龥";
  static constexpr std::uint32_t TYPING_COLOR = 0xEED14A;
  static constexpr std::uint32_t COLOR = 0xFFFFFF;

  NameField();
  NameField(const NameField&) = delete;
  NameField& operator=(const NameField&) = delete;
  ~NameField();

  const TextPtr& text() const { return text_; }
  const std::string& held() const { return held_; }
  // Shows and holds a name set by code (no typing, so no filter).
  void hold(const std::string& name);
  // Drops the held name and shows `shown` (a placeholder is never held) in `color`.
  void drop(const std::string& shown, std::uint32_t color);
  // Heard on losing the focus.
  void onFocusOut(std::function<void()> handler) { focusOut_ = std::move(handler); }

 private:
  void changed();
  void focused();

  TextPtr text_;
  std::string held_;
  std::function<void()> focusOut_;
  platform::Listener change_;
  platform::Listener focusIn_;
  platform::Listener focusOutListener_;
};

}  // namespace cc::vyx::velisse::item
