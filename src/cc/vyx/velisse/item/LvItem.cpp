/*
 * Draws a level through one child NumberItem, whose extra glyph "l" serves as the mark.
 */
#include "cc/vyx/velisse/item/LvItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

LvItem::LvItem()
    : number_(std::make_shared<NumberItem>("num0", 16, 20, std::vector<std::string>{"l"})) {
  addChild(number_);
}

void LvItem::setValue(const std::string& text) {
  setData(text);
  // The mark is left out: "12" reports 32 while "l12" fills three cells.
  reportedWidth_ = 16.0 * double(platform::Unicode::utf16Length(text));
  number_->setValue("l" + text);
}

}  // namespace cc::vyx::velisse::item
