/*
 * Adapts the platform text field to the interface the diagnostics channel draws with, applying the
 * style once at construction and forwarding text changes to the base class.
 */
#include "vorn/utils/debug/DebugField.h"

#include <algorithm>

#include "platform/text/TextFormat.h"

namespace vorn::utils::debug {

DebugField::DebugField(const Style& style) : style_(style) {
  setMouseEnabled(false);
  setSelectable(false);
  setDefaultTextFormat(platform::TextFormat(style.font, style.size, style.color, style.bold));
  setBorder(style.border);
  setWordWrap(style.wordWrap);
  setMultiline(true);
  // A width of 0 means none was given, so the platform's default is kept.
  if (style.width > 0) platform::TextField::setWidth(style.width);
  // Fixed width, the height following the text.
  setAutoSize(platform::TextField::AUTO_SIZE_LEFT);
}

std::shared_ptr<IDebugField> DebugField::create(const Style& style) {
  return std::make_shared<DebugField>(style);
}

std::shared_ptr<platform::DisplayObject> DebugField::display() {
  // Needs the field to be owned by a shared_ptr, as create() arranges.
  return std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
}

void DebugField::setText(std::string_view text) {
  // The qualified name reaches the base version; unqualified, this would call itself.
  platform::TextField::setText(std::string(text));
}

void DebugField::appendText(std::string_view text) {
  platform::TextField::appendText(std::string(text));
}

double DebugField::fieldHeight() const {
  // At least 1, so stacked fields still advance when the height is 0.
  return std::max(height(), 1.0);
}

}  // namespace vorn::utils::debug
