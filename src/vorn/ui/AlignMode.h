#pragma once

#include <string_view>

namespace vorn::ui {

// Placement keywords of popups and of the geometry functions. The bottom keyword is "botton";
// the two bottom corners are spelled "bottom_left" and "bottom_right".
struct AlignMode {
  AlignMode() = delete;

  static constexpr const char* NONE = "none";
  static constexpr const char* RECT = "rect";
  static constexpr const char* POINT = "point";
  static constexpr const char* CENTER = "center";
  static constexpr const char* TOP = "top";
  static constexpr const char* BOTTOM = "botton";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* TOP_LEFT = "top_left";
  static constexpr const char* TOP_RIGHT = "top_right";
  static constexpr const char* BOTTOM_LEFT = "bottom_left";
  static constexpr const char* BOTTOM_RIGHT = "bottom_right";

  // True for "top", "center", "botton", "left" and "right" only.
  static bool isValid(std::string_view value) {
    return value == TOP || value == CENTER || value == BOTTOM || value == LEFT || value == RIGHT;
  }
};

}  // namespace vorn::ui
