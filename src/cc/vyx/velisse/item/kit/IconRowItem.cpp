/*
 * Lines up pictures and a value from left to right. The setters remember paths and text for init,
 * and each completed picture triggers layout, which moves the pieces but leaves the reported width
 * alone.
 */
#include "cc/vyx/velisse/item/kit/IconRowItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

IconRowItem::IconRowItem(Places places) : places_(places) {
  setSize(120, 60);
}

void IconRowItem::init() {
  Item::init();
  auto relayout = guardedListener([this](platform::Event&) { layout(); });
  auto picture = [&](double x, double y) {
    auto image = std::make_shared<Image>();
    image->setX(x);
    image->setY(y);
    image->addEventListener("complete", relayout);
    addChild(image);
    return image;
  };
  icon_ = picture(0, places_.iconY);
  label_ = picture(55, 8);
  if (places_.arrow) {
    arrow_ = picture(120, 12);
    arrow_->setSource(PictureUtil::asset("ui/item/n_a.png"));
  }
  value_ = makeValue();
  value_->setX(places_.valueX);
  value_->setY(places_.valueY);
  addChild(value_);
  if (!iconPath_.empty()) icon_->setSource(PictureUtil::asset(iconPath_));
  if (!typePath_.empty()) label_->setSource(PictureUtil::asset(typePath_));
}

// An override that makes another view leaves number_ null, and showNumber then only stores the
// text and the width.
platform::DisplayObjectPtr IconRowItem::makeValue() {
  number_ = std::make_shared<NumberItem>(places_.sheet, 20, 25, places_.symbols);
  if (numberText_) number_->setValue(*numberText_);
  return number_;
}

void IconRowItem::showNumber(const std::string& text, double width) {
  numberText_ = text;
  // Counted by the caller, so a path set later does not change it until the next value.
  reportedWidth_ = width;
  if (number_) number_->setValue(text);
}

void IconRowItem::setIcon(const std::string& path) {
  if (path.empty()) return;
  iconPath_ = path;
  if (icon_) icon_->setSource(PictureUtil::asset(path));
}

void IconRowItem::setType(const std::string& path) {
  if (path.empty()) return;
  typePath_ = path;
  if (label_) label_->setSource(PictureUtil::asset(path));
}

// Each piece starts where the one before it ends. With an icon 50, a label 60 and an arrow 30
// wide, the label goes to 50, the arrow to 110 and the value to 140; without an arrow the value
// goes to 110.
void IconRowItem::layout() {
  label_->setX(icon_->x() + icon_->width());
  platform::DisplayObject* before = label_.get();
  if (arrow_) {
    arrow_->setX(label_->x() + label_->width());
    before = arrow_.get();
  }
  value_->setX(before->x() + before->width());
}

}  // namespace cc::vyx::velisse::item
