/*
 * Builds a button of fixed size, 216 by 110, that takes taps itself and shows a picture with a tab
 * arrow.
 */
#include "cc/vyx/velisse/item/kit/PropertyButtonItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

PropertyButtonItem::PropertyButtonItem() {
  setSize(216, 110);
  setMouseEnabled(true);
}

void PropertyButtonItem::init() {
  Item::init();
  addChild(PictureUtil::image("ui/{lang}button/property.png"));
  addChild(PictureUtil::tabArrow(0, false));
}

}  // namespace cc::vyx::velisse::item
