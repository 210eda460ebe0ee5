/*
 * Rebuilds a row of star pictures from nothing when the count changes.
 */
#include "cc/vyx/velisse/item/kit/StarItem.h"

#include <cmath>

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double WIDTH = 180;
constexpr double STEP = 36;

}  // namespace

StarItem::StarItem(std::string mode) : mode_(std::move(mode)) {
  setSize(WIDTH, 34);
}

void StarItem::setStar(int value) {
  if (value == star_) return;
  star_ = value;
  removeChildren();
  // Three stars take 108 px and start at (180 - 108) / 2 = 36; six start at -18. Other modes start
  // at 0.
  double offset = mode_ == "center" ? std::floor((WIDTH - STEP * value) / 2) : 0;
  for (int i = 0; i < value; ++i)
    addChild(PictureUtil::image("ui/item/star_1.png", true, offset + STEP * i, 0));
}

}  // namespace cc::vyx::velisse::item
