/*
 * Shows a picture inside a frame; a path set before init() waits in `icon_`, a later one goes
 * straight to the picture.
 */
#include "cc/vyx/velisse/item/kit/MapItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

MapItem::MapItem() {
  setSize(314, 225);
}

void MapItem::init() {
  Item::init();
  picture_ = std::make_shared<Image>();
  picture_->setX(7);
  picture_->setY(5);
  if (!icon_.empty()) picture_->setSource(PictureUtil::asset(icon_));
  addChild(picture_);
  // Added after the picture, so the frame is drawn over its edges.
  addChild(PictureUtil::image("ui/item/item_box_3.png"));
}

void MapItem::setIcon(const std::string& path) {
  if (path.empty() || path == icon_) return;
  icon_ = path;
  if (picture_) picture_->setSource(PictureUtil::asset(icon_));
}

}  // namespace cc::vyx::velisse::item
