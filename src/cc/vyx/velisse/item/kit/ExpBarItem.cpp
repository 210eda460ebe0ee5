/*
 * Feeds the framed bar a percent that is remembered until the inner bar exists, then replayed into
 * it by built.
 */
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"

namespace cc::vyx::velisse::item {

ExpBarItem::ExpBarItem(std::uint32_t color) : FramedBarItem(279, color) {}

std::int32_t ExpBarItem::percent() const {
  return bar() ? bar()->percent() : 0;
}

void ExpBarItem::setPercent(std::int32_t value) {
  percent_ = value;
  if (!bar()) return;
  bar()->setPercent(value);
  // Reads back what the bar kept, so the two agree.
  percent_ = bar()->percent();
}

void ExpBarItem::built() {
  setPercent(percent_);
}

}  // namespace cc::vyx::velisse::item
