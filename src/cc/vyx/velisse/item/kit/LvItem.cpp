/*
 * Draws "l" before the text but counts the text alone: "25" draws three cells and reports 32.
 */
#include "cc/vyx/velisse/item/kit/LvItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

void LvItem::setValue(const std::string& text) {
  show(text, "l" + text, double(platform::Unicode::utf16Length(text)));
}

}  // namespace cc::vyx::velisse::item
