/*
 * Draws a picture with an outlined text beside it. The setters store their value and call show,
 * which does nothing until init has made the views; init ends with the same call, so values set
 * earlier appear then. Subclasses change what is written by overriding shownValue.
 */
#include "cc/vyx/velisse/item/kit/IconItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double ICON_SIDE = 50;
constexpr double TEXT_X = 60;

}  // namespace

IconItem::IconItem() : IconItem(36, 0x04ABFF, 0x0370A6) {}

IconItem::IconItem(double size, std::uint32_t color, std::int64_t bColor)
    : size_(size), color_(color), bColor_(bColor) {
  setSize(TEXT_X, 60);
}

void IconItem::init() {
  Item::init();
  picture_ = std::make_shared<Image>();
  // In place before any source: a picture the cache holds decoded completes at once.
  picture_->addEventListener("complete", guardedListener([this](platform::Event&) {
                               PictureUtil::fitLongerSide(*picture_, ICON_SIDE);
                             }));
  addChild(picture_);
  text_ = std::make_shared<Text>();
  text_->setType(Text::TEXT_LABEL);
  text_->setSize(size_);
  text_->setColor(color_);
  text_->setBColor(bColor_);
  // The qualified call runs the base text field's setWidth even if Text overrides it.
  text_->platform::TextField::setWidth(TEXT_X);
  text_->setX(TEXT_X);
  text_->setY(8);
  text_->setCacheAsBitmap(true);
  addChild(text_);
  show();
}

void IconItem::setIcon(const std::string& path) {
  if (path.empty() || path == icon_) return;
  icon_ = path;
  show();
}

void IconItem::setValue(const std::string& text) {
  if (text.empty() || text == value_) return;
  value_ = text;
  show();
}

void IconItem::setColor(std::uint32_t rgb) {
  color_ = rgb;
  show();
}

void IconItem::setBColor(std::int64_t rgb) {
  bColor_ = rgb;
  show();
}

std::optional<std::string> IconItem::shownValue() const {
  if (value_.empty()) return std::nullopt;
  return value_;
}

void IconItem::show() {
  // The text is made after the picture, so once it exists both can be used.
  if (!text_) return;
  if (!icon_.empty()) picture_->setSource(PictureUtil::asset(icon_));
  // Without a value the text, its colours and the item's width stay as they are; a new colour is
  // then only remembered.
  if (auto value = shownValue()) {
    text_->setColor(color_);
    text_->setBColor(bColor_);
    text_->setText(*value);
    // Measured after the text is set: a text 40 wide makes the item 100 wide.
    setWidth(TEXT_X + text_->width());
  }
}

}  // namespace cc::vyx::velisse::item
