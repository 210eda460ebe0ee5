/*
 * Draws a text through one child NumberItem that also knows the glyph "l".
 */
#include "cc/vyx/velisse/item/NumPicItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

NumPicItem::NumPicItem()
    : number_(std::make_shared<NumberItem>("num0", 16, 20, std::vector<std::string>{"l"})) {
  addChild(number_);
}

void NumPicItem::setValue(const std::string& text) {
  setData(text);
  // One cell less than the text: "l12" gives 16 x 2 = 32.
  reportedWidth_ = 16.0 * (double(platform::Unicode::utf16Length(text)) - 1);
  number_->setValue(text);
}

}  // namespace cc::vyx::velisse::item
