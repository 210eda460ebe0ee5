/*
 * Builds a row from a background, a name picture and one text, and rewrites only that text when an
 * ability arrives.
 */
#include "cc/vyx/velisse/item/kit/AbilityItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

AbilityItem::AbilityItem(std::int32_t type) : type_(type) {
  setSize(194, 54);
}

void AbilityItem::init() {
  Item::init();
  addChild(PictureUtil::image("ui/item/ability_back.png"));
  if (auto name = Common::getAbilityTextPicPath(type_))
    addChild(PictureUtil::image(*name, false, 10, 10));
  text_ = std::make_shared<Text>();
  text_->setType(Text::TEXT_LABEL);
  text_->setSize(24);
  text_->setColor(0x678AA5);
  text_->setX(75);
  text_->setY(10);
  text_->setText("99999");
  addChild(text_);
}

std::string AbilityItem::levelText(const data::AbilityData& ability) {
  // ovalue() is the own part and value() the total: 120 over 100 reads "100+20". A total at or
  // below the own part shows the own part alone, so no "+0" appears.
  auto own = ability.ovalue();
  if (ability.value() > own)
    return std::to_string(own) + "+" + std::to_string(ability.value() - own);
  return std::to_string(own);
}

void AbilityItem::setAbility(const data::AbilityDataPtr& ability) {
  // A null ability leaves the previous text standing, "99999" if none was set yet.
  if (text_ && ability) text_->setText(levelText(*ability));
}

void AbilityItem::setData(const platform::Value& value) {
  setAbility(value.as<data::AbilityData>());
}

}  // namespace cc::vyx::velisse::item
