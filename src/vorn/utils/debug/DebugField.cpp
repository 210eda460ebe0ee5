#include "vorn/utils/debug/DebugField.h"

#include <algorithm>
#include <cmath>

namespace vorn::utils::debug {

namespace {
// Typical advance and line height of a bold sans face, in points.
constexpr double kCharWidth = 0.6;
constexpr double kLineHeight = 1.3;
constexpr double kPadding = 4;
}  // namespace

DebugField::DebugField(const Style& style) : style_(style) {
  setMouseEnabled(false);
  setMouseChildren(false);
  redraw();
}

std::shared_ptr<IDebugField> DebugField::create(const Style& style) {
  return std::make_shared<DebugField>(style);
}

std::shared_ptr<platform::DisplayObject> DebugField::display() {
  return std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
}

void DebugField::setText(std::string_view text) {
  text_ = std::string(text);
  redraw();
}

void DebugField::appendText(std::string_view text) {
  text_.append(text);
  redraw();
}

int DebugField::lineCount() const {
  double perLine =
      style_.width > kPadding ? (style_.width - kPadding) / (style_.size * kCharWidth) : 0;
  int lines = 0;
  std::size_t from = 0;
  while (true) {
    std::size_t end = text_.find_first_of("\r\n", from);
    std::size_t length = (end == std::string::npos ? text_.size() : end) - from;
    lines += (style_.wordWrap && perLine >= 1)
                 ? std::max(1, static_cast<int>(std::ceil(double(length) / std::floor(perLine))))
                 : 1;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

double DebugField::fieldHeight() const {
  return lineCount() * style_.size * kLineHeight + kPadding;
}

void DebugField::redraw() {
  graphics().clear();
  if (!style_.border) return;
  graphics().lineStyle(1, 0x000000);
  graphics().drawRect(0, 0, std::max(style_.width, 1.0), fieldHeight());
}

}  // namespace vorn::utils::debug
