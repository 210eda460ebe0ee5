/*
 * Configures a picture row with an arrow and an integer value.
 */
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"

namespace cc::vyx::velisse::item {

IconNeedItem::IconNeedItem(std::string name)
    : IconRowItem(Places{0, true, 145, 10, std::move(name), {"+", "-", "/", "x", "%"}}) {}

void IconNeedItem::setValue(std::int32_t value) {
  auto text = std::to_string(value);
  // With both pictures, 250 gives 120 + 18 x 4 = 192.
  showNumber(text, 60.0 * pictures() + 18.0 * double(text.size() + 1));
}

}  // namespace cc::vyx::velisse::item
