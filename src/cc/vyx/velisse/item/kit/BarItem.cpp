/*
 * Keeps the bar's percent and exposes it by name, so a tween that writes "percent" takes the same
 * clamped, redrawing path as setPercent().
 */
#include "cc/vyx/velisse/item/kit/BarItem.h"

#include <algorithm>

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

void BarItem::setPercent(std::int32_t value) {
  // The raw value is compared, so 120 on a full bar passes, is clamped to 100 and redraws.
  if (value == percent_) return;
  percent_ = std::clamp(value, 0, 100);
  update();
}

platform::Value BarItem::getProperty(const std::string& name) const {
  if (name == "percent") return percent();
  return Item::getProperty(name);
}

bool BarItem::setProperty(const std::string& name, const platform::Value& value) {
  if (name != "percent") return Item::setProperty(name, value);
  setPercent(PictureUtil::wholeValue(value));
  return true;
}

bool BarItem::hasProperty(const std::string& name) const {
  return name == "percent" || Item::hasProperty(name);
}

}  // namespace cc::vyx::velisse::item
