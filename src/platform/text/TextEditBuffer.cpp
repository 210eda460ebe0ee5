/*
 * Edits a code point string around a caret that every edit keeps between 0 and the text's length.
 * Only type() applies the length limit, the restriction and the line break rule; setText()
 * bypasses them.
 */
#include "platform/text/TextEditBuffer.h"

#include "platform/core/Unicode.h"

namespace platform {

void TextEditBuffer::setText(std::u32string text) {
  text_ = std::move(text);
  caret_ = std::min(caret_, text_.size());
}

void TextEditBuffer::setRestriction(std::optional<std::string> pattern) {
  if (pattern)
    restriction_.emplace(*pattern);
  else
    restriction_.reset();
}

bool TextEditBuffer::type(std::string_view utf8) {
  std::size_t room = SIZE_MAX;
  if (maxChars_ > 0) {
    std::size_t used = Unicode::utf16Length(text_);
    room = used >= static_cast<std::size_t>(maxChars_) ? 0 : maxChars_ - used;
  }
  // Refused characters use up no room, but the first one that does not fit ends the input. With
  // maxChars 5 and 4 units used, an emoji of 2 units exceeds the room of 1 and stops the loop.
  std::u32string accepted;
  for (char32_t cp : Unicode::decodeUtf8(utf8)) {
    if (cp == '\r') cp = '\n';
    if (cp == '\n' && !multiline_) continue;
    if (cp < ' ' && cp != '\n') continue;
    if (restriction_ && cp != '\n' && !restriction_->allows(cp)) continue;
    std::size_t units = static_cast<std::size_t>(Unicode::utf16Units(cp));
    if (units > room) break;
    room -= units;
    accepted.push_back(cp);
  }
  if (accepted.empty()) return false;
  text_.insert(caret_, accepted);
  caret_ += accepted.size();
  return true;
}

bool TextEditBuffer::backspace() {
  if (caret_ == 0) return false;
  text_.erase(--caret_, 1);
  return true;
}

bool TextEditBuffer::deleteForward() {
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, 1);
  return true;
}

void TextEditBuffer::moveCaret(int codePoints) {
  // Tested first because caret_ is unsigned and would wrap below zero.
  if (codePoints < 0 && static_cast<std::size_t>(-codePoints) > caret_)
    caret_ = 0;
  else
    setCaret(caret_ + codePoints);
}

}  // namespace platform
