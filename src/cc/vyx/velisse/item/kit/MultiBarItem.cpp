/*
 * Maps a value to a lap's colour pair and a fill within that lap. A value set before the inner bar
 * exists is only kept; built() applies it later.
 */
#include "cc/vyx/velisse/item/kit/MultiBarItem.h"

#include <algorithm>
#include <array>

namespace cc::vyx::velisse::item {

namespace {

// Background and fill of the laps 0 to 3.
constexpr std::array<std::array<std::uint32_t, 2>, 4> TIERS{
    {{0x516F87, 0x00FF00}, {0x00FF00, 0x00CCFF}, {0x00CCFF, 0xFFFF00}, {0xFFFF00, 0xFF0000}}};

}  // namespace

MultiBarItem::MultiBarItem() : FramedBarItem(397, 0x00FF00) {}

void MultiBarItem::setPercent(std::int32_t value) {
  percent_ = value;
  if (!bar()) return;
  // 250 gives tier 2 and a fill of 50, in 0xFFFF00 over 0x00CCFF. Division rounds toward zero, so
  // -150 gives -1, which is raised to 0 below.
  std::int32_t tier = value / 100;
  if (tier >= 4) {
    bar()->setPercent(100);
    return;
  }
  const auto& colours = TIERS[std::max(tier, 0)];
  bar()->setBackColor(colours[0]);
  bar()->setColor(colours[1]);
  bar()->setPercent(value % 100);
}

void MultiBarItem::setToPercent(std::int32_t value) {
  percent_ = value;
  FramedBarItem::setToPercent(value);
}

}  // namespace cc::vyx::velisse::item
