/*
 * Draws one podium place in init(): a background picked by index, then the portrait of whoever
 * person() names. The data is set in the constructor but read only in init(), when a subclass's
 * person() is already in force.
 */
#include "cc/vyx/velisse/item/news/NewsItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ScoreData.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

NewsItem::NewsItem(int index, const platform::Value& data) : index_(index) {
  setMouseChildren(true);
  setData(data);
}

std::int32_t NewsItem::person() const {
  auto score = std::dynamic_pointer_cast<data::ScoreData>(data().toObject());
  return score ? score->id() : DEFAULT_PERSON;
}

void NewsItem::init() {
  Item::init();
  const char* back =
      index_ == 0 ? "ui/{lang}item/news2_item_1.png" : "ui/{lang}item/news2_item_2.png";
  background_ = std::make_shared<Image>(utils::AssetFile(Common::getPath(back), true));
  addChild(background_);
  auto icon = Common::getIcon(person());
  // Without an icon the place keeps its background alone and portrait_ stays null.
  if (icon.empty()) return;
  portrait_ =
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/npc/" + icon + ".png"), true));
  portrait_->setX(64);
  portrait_->setY(4);
  addChild(portrait_);
}

}  // namespace cc::vyx::velisse::item
