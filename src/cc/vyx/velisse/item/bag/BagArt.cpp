/*
 * Builds the bag popups' shared pieces, so that frames, buttons and labels look alike across them,
 * and fits rows of chips into a given width. The builders return new objects that the caller still
 * has to add to a parent; layRow changes chips that already exist.
 */
#include "cc/vyx/velisse/item/bag/BagArt.h"

#include <algorithm>

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

// The part that stretches: borders outside it, such as the 40 at the left and top, keep their
// size.
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
const platform::Rectangle WELL_CENTRE{10, 10, 482, 39};
constexpr std::uint32_t LABEL_COLOR = 0xFFFFFF;
constexpr std::uint32_t LABEL_OUTLINE = 0x4D4545;

}  // namespace

std::shared_ptr<Scale9Grid> BagArt::grid(const std::string& path, double x, double y, double w,
                                         double h, std::optional<platform::Rectangle> centre) {
  auto g = std::make_shared<Scale9Grid>(PictureUtil::asset(path), centre);
  g->setX(x);
  g->setY(y);
  g->setWidth(w);
  g->setHeight(h);
  return g;
}

std::shared_ptr<Scale9Grid> BagArt::frame(double w, double h) {
  return grid(FRAME, 0, 0, w, h, FRAME_CENTRE);
}

std::shared_ptr<Scale9Grid> BagArt::well(double x, double y, double w, double h) {
  return grid(WELL, x, y, w, h, WELL_CENTRE);
}

ImagePtr BagArt::picture(const std::string& path, double x, double y) {
  return PictureUtil::image(path, false, x, y);
}

// The position goes on the button, not on the picture inside it, so the two offsets do not add up.
ButtonPtr BagArt::button(const std::string& path, double x, double y) {
  auto b = std::make_shared<Button>(picture(path));
  b->setX(x);
  b->setY(y);
  return b;
}

ButtonPtr BagArt::closeButton(double popupWidth) {
  return button(CLOSE, popupWidth - CLOSE_INSET, 0);
}

TextPtr BagArt::label(double size, bool bold) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(size);
  text->setBold(bold);
  text->setColor(LABEL_COLOR);
  text->setBColor(LABEL_OUTLINE);
  return text;
}

void BagArt::layRow(const std::vector<std::shared_ptr<IconStateItem>>& chips, double x, double y,
                    double left, double right) {
  constexpr double GAP = 10;
  double total = 0;
  // A gap is added before each chip once the total is above zero: three chips of 80 give 80 + 90 +
  // 90 = 260.
  for (const auto& chip : chips) total += chip->width() + (total > 0 ? GAP : 0);
  double scale = 1;
  // A row that overruns first moves left, no further than left. With x 100, left 20, right 300 and
  // a total of 250 it starts at 50.
  if (x + total > right) x = std::max(left, right - total);
  // Shrinks only when moving cannot help, the row being wider than the whole span.
  if (total > right - left && total > 0) scale = (right - left) / total;
  for (const auto& chip : chips) {
    chip->setScaleX(scale);
    chip->setScaleY(scale);
    chip->setX(x);
    chip->setY(y);
    x += (chip->width() + GAP) * scale;
  }
}

}  // namespace cc::vyx::velisse::item
