#pragma once

#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/geom/Rectangle.h"

namespace cc::vyx::velisse::item {

// The pictures the bag's popups are drawn with: the panel, the wells of their lists and boxes,
// the divider, plain pictures, picture buttons and the close button at the top right.
class BagArt {
 public:
  BagArt() = delete;

  static constexpr const char* FRAME = "ui/item/item_back.png";
  static constexpr const char* WELL = "ui/item/item_box_26.png";
  static constexpr const char* DIVIDER = "ui/item/item_line.png";
  static constexpr const char* CLOSE = "ui/button/close_1.png";
  static constexpr double CLOSE_INSET = 92;

  static std::shared_ptr<Scale9Grid> frame(double w, double h);
  static std::shared_ptr<Scale9Grid> well(double x, double y, double w, double h);
  // A nine-slice picture with the centre rectangle it is cut by.
  static std::shared_ptr<Scale9Grid> grid(const std::string& path, double x, double y, double w,
                                          double h, std::optional<platform::Rectangle> centre);
  static ImagePtr picture(const std::string& path, double x = 0, double y = 0);
  // A picture button at (x, y); it sends "click".
  static ButtonPtr button(const std::string& path, double x, double y);
  // The close button of a popup that wide.
  static ButtonPtr closeButton(double popupWidth);
  // A white line with a dark outline (the count line, the totals).
  static TextPtr label(double size, bool bold);
  // Chips side by side from `x`, 10 apart, between `left` and `right`: a row that would overrun
  // `right` starts further left, and one wider than the room is scaled down to fit, so that no
  // chip covers another.
  static void layRow(const std::vector<std::shared_ptr<IconStateItem>>& chips, double x, double y,
                     double left, double right);
};

}  // namespace cc::vyx::velisse::item
