/*
 * Draws a text through a NumberItem while reporting a width of its own, so the drawn text and the
 * measured one may differ; LvItem uses this through show().
 */
#include "cc/vyx/velisse/item/kit/NumPicItem.h"

#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

NumPicItem::NumPicItem()
    : number_(std::make_shared<NumberItem>("num0", 16, 20, std::vector<std::string>{"l"})) {
  addChild(number_);
}

void NumPicItem::setValue(const std::string& text) {
  // "12" draws two cells, 32 wide, and reports 16.
  show(text, text, double(platform::Unicode::utf16Length(text)) - 1);
}

void NumPicItem::show(const std::string& text, const std::string& drawn, double cells) {
  setData(text);
  reportedWidth_ = 16 * cells;
  number_->setValue(drawn);
}

}  // namespace cc::vyx::velisse::item
