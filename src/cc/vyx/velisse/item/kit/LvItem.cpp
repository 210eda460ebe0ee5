#include "cc/vyx/velisse/item/LvItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

void LvItem::setValue(const std::string& text) {
  show(text, "l" + text, double(platform::Unicode::utf16Length(text)));
}

}  // namespace cc::vyx::velisse::item
