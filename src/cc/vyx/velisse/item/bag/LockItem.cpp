/*
 * Draws one of two lock pictures from a remembered flag, which may change before or after the
 * picture is built.
 */
#include "cc/vyx/velisse/item/bag/LockItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

LockItem::LockItem() {
  setSize(WIDTH, HEIGHT);
}

void LockItem::init() {
  Item::init();
  setMouseEnabled(true);
  picture_ = PictureUtil::image(locked_ ? LOCKED_PICTURE : UNLOCKED_PICTURE);
  addChild(picture_);
}

void LockItem::setLocked(bool value) {
  locked_ = value;
  show();
}

void LockItem::show() {
  // Null until init(), which picks the picture by the flag itself.
  if (picture_)
    picture_->setSource(PictureUtil::asset(locked_ ? LOCKED_PICTURE : UNLOCKED_PICTURE));
}

}  // namespace cc::vyx::velisse::item
