/*
 * Turns a touch zone's list of number texts into a polygon and fills it in a random translucent
 * colour. Storing a zone draws it at once, and each drawing clears the last one first. A missing
 * zone or a malformed list therefore leaves the item without a shape.
 */
#include "cc/vyx/velisse/item/touch/TouchItem.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double MAX_COLOUR = 0xFFFFFF;

}  // namespace

std::optional<double> TouchItem::number(const std::string& text) {
  if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  double value = data::Reply::textToNumber(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

void TouchItem::setTouchData(data::TouchDataPtr value) {
  touchData_ = std::move(value);
  render();
}

std::optional<std::vector<platform::Point>> TouchItem::outline(const std::vector<std::string>& area,
                                                               double stageHeight) {
  if (area.size() % 2 != 0 || area.size() < 6) return std::nullopt;
  std::vector<platform::Point> points;
  points.reserve(area.size() / 2);
  // Pairs are read from the end: "0","0","100","0","100","50" on a stage 640 high gives (100,
  // 590), (100, 640), (0, 640). The even size checked above brings i down to exactly 0.
  for (std::size_t i = area.size(); i >= 2; i -= 2) {
    auto x = number(area[i - 2]);
    auto y = number(area[i - 1]);
    if (!x || !y) return std::nullopt;
    points.push_back({*x, stageHeight - *y});
  }
  return points;
}

void TouchItem::render() {
  auto& g = graphics();
  g.clear();
  if (!touchData_) return;
  auto points = outline(touchData_->area(), PictureUtil::stageHeight());
  if (!points) return;
  // A source straying out of [0, 1) still gives a colour.
  double draw = Common::random();
  // The negated test also turns a NaN into 0.
  if (!(draw > 0)) draw = 0;
  if (draw > 1) draw = 1;
  // A draw of 0.5 gives 0x7FFFFF.
  colour_ = static_cast<std::uint32_t>(std::trunc(draw * MAX_COLOUR));
  g.beginFill(colour_, ALPHA);
  g.moveTo(points->front().x, points->front().y);
  for (std::size_t i = 1; i < points->size(); ++i) g.lineTo((*points)[i].x, (*points)[i].y);
  g.endFill();
}

void TouchItem::dispose() {
  Item::dispose();
  touchData_.reset();
}

}  // namespace cc::vyx::velisse::item
