/*
 * Draws a picture with a whole number on it and offers that number by name, so that a tween can
 * drive it. Direct and named writes both end in showValue, which sets the text and places the
 * label anew; before init there is no label and the number just waits in value_.
 */
#include "cc/vyx/velisse/item/main/CounterItem.h"

#include <cmath>

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double LABEL_SIZE = 24;
constexpr std::uint32_t LABEL_COLOR = 0x04ABFF;

}  // namespace

CounterItem::CounterItem(std::string picture, const char* textType, bool centre)
    : picture_(std::move(picture)), textType_(textType), centre_(centre) {}

void CounterItem::init() {
  Item::init();
  // An asset path: under the assets folder, not the application folder itself.
  addChild(PictureUtil::image(picture_));
  label_ = std::make_shared<Text>();
  label_->setType(textType_);
  label_->setSize(LABEL_SIZE);
  label_->setBold(true);
  label_->setColor(LABEL_COLOR);
  addChild(label_);
  showValue();
}

void CounterItem::setValue(std::int32_t value) {
  value_ = value;
  showValue();
}

void CounterItem::showValue() {
  if (!label_) return;
  label_->setText(std::to_string(value_));
  // A label 30 high stands at y 5, its bottom 15 above the item's edge.
  label_->setY(HEIGHT - label_->height() - 15);
  label_->setX(centre_ ? 100 - label_->width() / 2 : 70);
}

platform::Value CounterItem::getProperty(const std::string& name) const {
  if (name == "value") return value_;
  return Item::getProperty(name);
}

// Fractions are cut toward zero: 12.9 shows 12 and -12.9 shows -12. Other names go to the base
// class.
bool CounterItem::setProperty(const std::string& name, const platform::Value& value) {
  if (name != "value") return Item::setProperty(name, value);
  // Counting shows whole numbers only.
  setValue(static_cast<std::int32_t>(std::trunc(value.toNumber())));
  return true;
}

bool CounterItem::hasProperty(const std::string& name) const {
  return name == "value" || Item::hasProperty(name);
}

}  // namespace cc::vyx::velisse::item
