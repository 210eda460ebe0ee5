/*
 * Builds a row for each entry of ORDER and later looks up the girl's ability by the row's own
 * type, so display order is independent of the type numbers.
 */
#include "cc/vyx/velisse/item/kit/AbilitysItem.h"

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"

namespace cc::vyx::velisse::item {

AbilitysItem::AbilitysItem() {
  setSize(210, 500);
}

void AbilitysItem::init() {
  Item::init();
  auto frame = std::make_shared<Scale9Grid>(PictureUtil::asset("ui/item/abilitys_back.png"),
                                            platform::Rectangle{20, 20, 107, 10});
  frame->setHeight(500 - 20);
  frame->setX(18);
  frame->setY(25);
  addChild(frame);
  for (std::size_t i = 0; i < ORDER.size(); ++i) {
    rows_[i] = std::make_shared<AbilityItem>(ORDER[i]);
    // The fourth row (i = 3) sits at y = 210 and shows type 5, which ORDER puts before 4.
    rows_[i]->setY(70.0 * double(i));
    addChild(rows_[i]);
  }
}

void AbilitysItem::readDatas(int, const platform::Value& girl) {
  if (!rows_[0]) return;
  setData(girl);
  auto data = girl.as<data::GirlData>();
  // A value that is no girl has already gone through setData(), but the rows keep their old texts.
  if (!data) return;
  for (const auto& row : rows_) row->setAbility(data->ability()->getAbilityData(row->type()));
}

}  // namespace cc::vyx::velisse::item
