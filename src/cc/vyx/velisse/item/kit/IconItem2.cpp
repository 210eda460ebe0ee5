/*
 * Replaces the chip's text with an integer that can also be set by name, as a tween does. Both
 * ways go through setValue, which redraws on a change.
 */
#include "cc/vyx/velisse/item/kit/IconItem2.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

void IconItem2::setValue(std::int32_t value) {
  // The number starts at 0, so a first 0 is ignored here, yet init still draws "0".
  if (value == number_) return;
  number_ = value;
  show();
}

platform::Value IconItem2::getProperty(const std::string& name) const {
  if (name == "value") return number_;
  return IconItem::getProperty(name);
}

bool IconItem2::setProperty(const std::string& name, const platform::Value& value) {
  if (name != "value") return IconItem::setProperty(name, value);
  setValue(PictureUtil::wholeValue(value));
  return true;
}

bool IconItem2::hasProperty(const std::string& name) const {
  return name == "value" || IconItem::hasProperty(name);
}

}  // namespace cc::vyx::velisse::item
