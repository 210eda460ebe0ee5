/*
 * Shows the row's value as a text label and keeps the string in `value_` as well, so a value set
 * before makeValue() runs appears when the label is made.
 */
#include "cc/vyx/velisse/item/kit/IconTextItem.h"

namespace cc::vyx::velisse::item {

IconTextItem::IconTextItem() : IconRowItem(Places{0, false, 0, 8, "", {}}) {}

platform::DisplayObjectPtr IconTextItem::makeValue() {
  text_ = std::make_shared<Text>();
  text_->setType(Text::TEXT_LABEL);
  text_->setSize(24);
  text_->setColor(0x71BBF4);
  text_->setText(value_);
  return text_;
}

void IconTextItem::setValue(const std::string& text) {
  value_ = text;
  if (text_) text_->setText(text);
}

}  // namespace cc::vyx::velisse::item
