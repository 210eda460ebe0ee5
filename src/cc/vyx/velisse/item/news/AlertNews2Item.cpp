/*
 * Builds the picture popup from three cells of its row: pic1 names the image, title1 and title2
 * the headlines. The background goes in first so that the rest lies over it.
 */
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

AlertNews2Item::AlertNews2Item(vorn::data::ArrayListPtr row) : AlertNewsItem(std::move(row)) {
  setWidth(550);
  setHeight(465);
}

void AlertNews2Item::build() {
  addChild(
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/{lang}item/news_back_2.png"))));
  picture_ =
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/map/" + cell("pic1") + ".jpg")));
  picture_->setX(233);
  picture_->setY(138);
  addChild(picture_);
  // A cell such as "Hello_3" gives the text "Hello" in the colour of index 3.
  title_ = headlineText(cell("title1"), 5, true, true);
  title_->setX(160);
  title_->setY(60);
  addChild(title_);
  subtitle_ = headlineText(cell("title2"), 1, false, true);
  subtitle_->setX(160);
  subtitle_->setY(110);
  addChild(subtitle_);
}

}  // namespace cc::vyx::velisse::item
