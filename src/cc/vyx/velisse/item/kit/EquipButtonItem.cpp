/*
 * Shows a fixed tab picture with an arrow; the constructor sets size and touch input, and init()
 * adds the pictures.
 */
#include "cc/vyx/velisse/item/kit/EquipButtonItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

EquipButtonItem::EquipButtonItem() {
  setSize(216, 110);
  setMouseEnabled(true);
}

void EquipButtonItem::init() {
  Item::init();
  addChild(PictureUtil::image("ui/{lang}button/equip_1.png"));
  addChild(PictureUtil::tabArrow(170, true));
}

}  // namespace cc::vyx::velisse::item
