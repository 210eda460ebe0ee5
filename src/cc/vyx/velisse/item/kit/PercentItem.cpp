/*
 * Turns a whole number into digits plus "%" and passes the text and its width to the base's show;
 * the property methods let code drive the number by name.
 */
#include "cc/vyx/velisse/item/kit/PercentItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

PercentItem::PercentItem(std::string name) : PercentTxtItem(std::move(name)) {
  // The number view does not exist yet, so show only keeps the text and width.
  show("0%", 85);
}

void PercentItem::setValue(std::int32_t value) {
  if (value == value_) return;
  value_ = value;
  auto text = std::to_string(value);
  // 50 gives two digits and the sign: 85 + 18 x 3 = 139.
  show(text + "%", 85 + 18.0 * double(text.size() + 1));
}

platform::Value PercentItem::getProperty(const std::string& name) const {
  if (name == "value") return value_;
  return PercentTxtItem::getProperty(name);
}

bool PercentItem::setProperty(const std::string& name, const platform::Value& value) {
  if (name != "value") return PercentTxtItem::setProperty(name, value);
  setValue(PictureUtil::wholeValue(value));
  return true;
}

bool PercentItem::hasProperty(const std::string& name) const {
  return name == "value" || PercentTxtItem::hasProperty(name);
}

}  // namespace cc::vyx::velisse::item
