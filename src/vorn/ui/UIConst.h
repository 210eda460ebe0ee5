/*
 * Gives layout code one shared spelling for each keyword; since these are plain character
 * pointers, compare them through std::string or std::string_view, because == between two pointers
 * compares addresses.
 */
#pragma once

namespace vorn::ui {

// Layout keywords. BOTTOM is "bottom" here; the placement keyword of the same name differs.
struct UIConst {
  UIConst() = delete;

  static constexpr const char* UP = "up";
  static constexpr const char* DOWN = "down";
  static constexpr const char* TOP = "top";
  static constexpr const char* BOTTOM = "bottom";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* CENTER = "center";
  static constexpr const char* MIDDLE = "middle";
  // In the compound keywords the edge comes first, and the second word centres along it: "center"
  // goes with top and bottom, "middle" with left and right.
  static constexpr const char* TOP_CENTER = "top_center";
  static constexpr const char* BOTTOM_CENTER = "bottom_center";
  static constexpr const char* LEFT_MIDDLE = "left_middle";
  static constexpr const char* RIGHT_MIDDLE = "right_middle";
  static constexpr const char* HORIZONTAL = "horizontal";
  static constexpr const char* VERTICAL = "vertical";
  static constexpr const char* TILE = "tile";
  static constexpr const char* AUTO = "auto";
  static constexpr const char* ON = "on";
  static constexpr const char* OFF = "off";
  static constexpr const char* UNIFORM = "uniform";
  static constexpr const char* CROP = "crop";
  static constexpr const char* FILL = "fill";
};

}  // namespace vorn::ui
