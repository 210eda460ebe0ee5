/*
 * Shows the picture chosen by the pack's index. The constructor just keeps index and id; init
 * makes the picture, so picture() is null until then.
 */
#include "cc/vyx/velisse/item/shop/BuyItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

BuyItem::BuyItem(int index, std::string id) : index_(index), id_(std::move(id)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::string BuyItem::picturePath(int index) {
  return "ui/{lang}item/buy_" + std::to_string(index) + ".png";
}

void BuyItem::init() {
  Item::init();
  setMouseEnabled(true);
  picture_ = PictureUtil::image(picturePath(index_));
  addChild(picture_);
}

}  // namespace cc::vyx::velisse::item
