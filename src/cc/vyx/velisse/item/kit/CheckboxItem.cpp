/*
 * Holds a checked flag and shows it as a tick picture; init() builds the pictures and listens for
 * clicks, which flip the flag through setCheched().
 */
#include "cc/vyx/velisse/item/kit/CheckboxItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

CheckboxItem::CheckboxItem() {
  setSize(110, 44);
}

void CheckboxItem::init() {
  Item::init();
  setMouseEnabled(true);
  addChild(PictureUtil::image("ui/{lang}item/checkbox_all.png", true));
  tick_ = PictureUtil::image("ui/item/select_1.png", true, 5, 5);
  tick_->setVisible(cheched_);
  addChild(tick_);
  addEventListener("click", guardedListener([this](platform::Event&) { setCheched(!cheched_); }));
}

void CheckboxItem::setCheched(bool value) {
  if (value == cheched_) return;
  cheched_ = value;
  // Before init() there is no tick; init() applies the stored flag.
  if (tick_) tick_->setVisible(value);
}

}  // namespace cc::vyx::velisse::item
