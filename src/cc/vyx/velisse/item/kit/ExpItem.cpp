/*
 * Shows a short outlined text that lives in the item's data, so a value set before the build is
 * picked up by init.
 */
#include "cc/vyx/velisse/item/kit/ExpItem.h"

namespace cc::vyx::velisse::item {

void ExpItem::init() {
  Item::init();
  text_ = std::make_shared<Text>();
  text_->setType(Text::TEXT_LABEL);
  text_->setSize(32);
  text_->setColor(0xFECF48);
  text_->setBColor(0x8A4622);
  text_->setCacheAsBitmap(true);
  text_->setText(data().toString());
  addChild(text_);
}

void ExpItem::setValue(const std::string& text) {
  setData(text);
  if (text_) text_->setText(text);
}

}  // namespace cc::vyx::velisse::item
