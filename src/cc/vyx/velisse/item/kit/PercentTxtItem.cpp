/*
 * Places a number text behind a label picture. Both contents may be set before init builds the
 * views: type_ and drawn_ keep them until then, and later calls also reach the views directly.
 */
#include "cc/vyx/velisse/item/kit/PercentTxtItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

PercentTxtItem::PercentTxtItem(std::string name) : name_(std::move(name)) {
  setSize(85, 32);
}

void PercentTxtItem::init() {
  Item::init();
  label_ = std::make_shared<Image>();
  label_->setY(2);
  label_->addEventListener("complete", guardedListener([this](platform::Event&) {
                             number_->setX(label_->x() + label_->width());
                           }));
  addChild(label_);
  number_ = std::make_shared<NumberItem>(name_, 20, 25,
                                         std::vector<std::string>{"+", "-", "/", "x", "%"});
  number_->setX(60);
  number_->setY(4);
  if (drawn_) number_->setValue(*drawn_);
  addChild(number_);
  // Comes last because a label that completes at once runs the listener above, which needs
  // number_.
  if (!type_.empty()) label_->setSource(PictureUtil::asset(type_));
}

void PercentTxtItem::setType(const std::string& path) {
  if (path.empty()) return;
  type_ = path;
  if (label_) label_->setSource(PictureUtil::asset(path));
}

void PercentTxtItem::setValue(const std::string& text) {
  if (value_ == text) return;
  value_ = text;
  // "3/10" is 4 UTF-16 units, so 85 + 72 = 157.
  show(text, 85 + 18.0 * double(platform::Unicode::utf16Length(text)));
}

void PercentTxtItem::show(const std::string& drawn, double width) {
  drawn_ = drawn;
  setWidth(width);
  if (number_) number_->setValue(drawn);
}

}  // namespace cc::vyx::velisse::item
