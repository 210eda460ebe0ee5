#include "cc/vyx/velisse/item/kit/StarBarItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double WIDTH = 525;
constexpr double BOX_WIDTH = 110;

}  // namespace

StarBarItem::StarBarItem(bool isCheckBox) : isCheckBox_(isCheckBox) {
  setSize(WIDTH, 53);
}

void StarBarItem::init() {
  Item::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/item/item_bar_1.png", true));
  stars_ = std::make_shared<StarItem>("center");
  stars_->setY(5);
  stars_->setStar(star_);
  addChild(stars_);
  if (isCheckBox_) {
    checkbox_ = std::make_shared<CheckboxItem>();
    checkbox_->setX(WIDTH - BOX_WIDTH - 30);
    checkbox_->setY(5);
    addChild(checkbox_);
    // After the box's own listener (which it adds when it is built), so the box has turned over.
    checkbox_->addEventListener(
        "click", guardedListener([this](platform::Event&) { dispatchWithEvent("checkbox_all"); }),
        false, -1);
  }
}

void StarBarItem::setStar(int value) {
  star_ = value;
  if (stars_) stars_->setStar(value);
}

}  // namespace cc::vyx::velisse::item
