#include "cc/vyx/velisse/item/kit/CGItem.h"

namespace cc::vyx::velisse::item {

CGItem::CGItem() {
  setSize(WIDTH, HEIGHT);
}

void CGItem::init() {
  Item::init();
  holder(std::move(pending_));
}

void CGItem::setSource(MovieItem::Source source) {
  if (!cg_) {
    pending_ = std::move(source);
    return;
  }
  holder(std::move(source));
}

// A holder keeps the movie it showed while another loads, so clearing means a new holder.
void CGItem::holder(MovieItem::Source source) {
  if (auto old = std::move(cg_)) old->remove();
  cg_ = std::make_shared<MovieItem>(std::move(source), true);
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
