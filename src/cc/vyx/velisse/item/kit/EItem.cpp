/*
 * Builds a bold label with the single letter "E" in init(); the constructor only fixes the 28 x 30
 * size.
 */
#include "cc/vyx/velisse/item/kit/EItem.h"

namespace cc::vyx::velisse::item {

EItem::EItem() {
  setSize(28, 30);
}

void EItem::init() {
  Item::init();
  text_ = std::make_shared<Text>();
  text_->setType(Text::TEXT_LABEL);
  text_->setBold(true);
  text_->setSize(30);
  text_->setColor(0x7AB900);
  text_->setBColor(0x2E4A00);
  text_->setText("E");
  addChild(text_);
}

}  // namespace cc::vyx::velisse::item
