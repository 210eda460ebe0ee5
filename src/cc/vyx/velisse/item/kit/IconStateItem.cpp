/*
 * Configures a picture row without an arrow for a free text value.
 */
#include "cc/vyx/velisse/item/kit/IconStateItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

IconStateItem::IconStateItem(std::string name) : IconStateItem(std::move(name), 0) {}

IconStateItem::IconStateItem(std::string name, double iconY)
    : IconRowItem(Places{
          iconY, false, 120, 10, std::move(name), {"+", "-", "/", "x", "%", "(", ")", "万"}}) {}

void IconStateItem::setValue(const std::string& text) {
  // Counts UTF-16 units, not bytes, so "万" is one character: "+12万" with two pictures gives 100 +
  // 18 x 4 = 172.
  showNumber(text, 50.0 * pictures() + 18.0 * double(platform::Unicode::utf16Length(text)));
}

}  // namespace cc::vyx::velisse::item
