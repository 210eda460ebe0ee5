#include "cc/vyx/velisse/item/kit/CGItem.h"

namespace cc::vyx::velisse::item {

CGItem::CGItem() {
  setSize(WIDTH, HEIGHT);
}

void CGItem::init() {
  Item::init();
  cg_ = std::make_shared<MovieItem>(MovieItem::Source{}, true);
  cg_->setScaleX(0.88);
  cg_->setScaleY(0.89);
  cg_->setX(2);
  cg_->setY(1);
  addChild(cg_);
}

void CGItem::dispose() {
  Item::dispose();
  cg_.reset();
}

}  // namespace cc::vyx::velisse::item
