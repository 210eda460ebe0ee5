#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TextRestriction.h"

namespace platform {

// The text of an input field and its caret, with the limits on what a player may type: at most
// `maxChars` UTF-16 units (0 for no limit) and only the characters a restriction allows. Text
// set by code is taken whole.
class TextEditBuffer {
 public:
  const std::u32string& text() const { return text_; }
  void setText(std::u32string text);
  // Caret as a code point index.
  std::size_t caret() const { return caret_; }
  void setCaret(std::size_t index) { caret_ = std::min(index, text_.size()); }

  int maxChars() const { return maxChars_; }
  void setMaxChars(int units) { maxChars_ = units < 0 ? 0 : units; }
  const std::optional<TextRestriction>& restriction() const { return restriction_; }
  void setRestriction(std::optional<std::string> pattern);
  bool multiline() const { return multiline_; }
  void setMultiline(bool on) { multiline_ = on; }

  // Typed text at the caret; what the restriction refuses is dropped and what goes past
  // `maxChars` is cut. Returns whether the text changed.
  bool type(std::string_view utf8);
  bool backspace();
  bool deleteForward();
  void moveCaret(int codePoints);
  void caretHome() { caret_ = 0; }
  void caretEnd() { caret_ = text_.size(); }

 private:
  std::u32string text_;
  std::size_t caret_ = 0;
  int maxChars_ = 0;
  std::optional<TextRestriction> restriction_;
  bool multiline_ = false;
};

}  // namespace platform
