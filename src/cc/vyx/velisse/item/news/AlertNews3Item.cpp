/*
 * Shows one picture from the row's pic1 cell, masked by a drawn shape, with a filter on the whole
 * popup.
 */
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/GlowFilter.h"

namespace cc::vyx::velisse::item {

namespace {

// The popup and its mask share this size, so the two must change together.
constexpr double WIDTH = 550;
constexpr double HEIGHT = 368;

}  // namespace

AlertNews3Item::AlertNews3Item(vorn::data::ArrayListPtr row) : AlertNewsItem(std::move(row)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertNews3Item::build() {
  picture_ =
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/map/" + cell("pic1") + ".jpg")));
  addChild(picture_);
  corners_ = std::make_shared<platform::Shape>();
  corners_->graphics().beginFill(0xFFFFFF);
  corners_->graphics().drawRoundRect(0, 0, WIDTH, HEIGHT, 32, 32);
  corners_->graphics().endFill();
  // The mask is a child beside the picture, so both start at the popup's own origin.
  addChild(corners_);
  picture_->setMask(corners_);
  // Filtered once and reused while only the popup's transform changes.
  setFilters({std::make_shared<platform::GlowFilter>(0xFFFFFF, 1, 24, 24, 1, 3, true)});
}

}  // namespace cc::vyx::velisse::item
