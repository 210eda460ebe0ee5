/*
 * Shows a picture and an integer drawn from a digit sheet. The setters remember their values and
 * pass them on if the views exist; init applies what was remembered.
 */
#include "cc/vyx/velisse/item/kit/IconNumItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

IconNumItem::IconNumItem(std::string name) : name_(std::move(name)) {
  setSize(120, 60);
}

void IconNumItem::init() {
  Item::init();
  picture_ = std::make_shared<Image>();
  picture_->addEventListener("complete", guardedListener([this](platform::Event&) {
                               PictureUtil::fitLongerSide(*picture_, 50);
                             }));
  addChild(picture_);
  number_ = std::make_shared<NumberItem>(name_, 20, 25,
                                         std::vector<std::string>{"+", "-", "/", "x", "%"});
  number_->setX(55);
  number_->setY(10);
  addChild(number_);
  // Set after the complete listener is attached, so the scaling is not missed.
  if (!icon_.empty()) picture_->setSource(PictureUtil::asset(icon_));
  if (value_) number_->setValue(std::to_string(*value_));
}

void IconNumItem::setIcon(const std::string& path) {
  if (path.empty()) return;
  icon_ = path;
  if (picture_) picture_->setSource(PictureUtil::asset(path));
}

void IconNumItem::setValue(std::int32_t value) {
  // The value is optional, so a first 0 differs from "no value yet" and is shown.
  if (value_ == value) return;
  value_ = value;
  auto text = std::to_string(value);
  // The sign counts as a character: -5 gives 55 + 18 x 3 = 109. The width is set even before the
  // build.
  setWidth(55 + 18.0 * double(text.size() + 1));
  if (number_) number_->setValue(text);
}

}  // namespace cc::vyx::velisse::item
