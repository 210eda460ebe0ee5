/*
 * Joins a SlideItem and a PagesBar into one paged view inside an owner. The constructor adds both
 * to the owner and listens for the slider's "complete", which copies its page index to the dots.
 * Later changes of the page count go through setCount(), which keeps the two in step.
 */
#include "cc/vyx/velisse/item/kit/PagedSlider.h"

#include <memory>
#include <vector>

#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

PagedSlider::PagedSlider(Item& owner, double ownerWidth, const platform::Rectangle& view, double x,
                         double y, double dotsY)
    : width_(ownerWidth),
      slider_(std::make_shared<SlideItem>(SlideItem::HORIZONTAL, view, view)),
      dots_(std::make_shared<PagesBar>(0, 0, std::vector<std::uint32_t>{DOT_COLOR}, DOT_COLOR,
                                       DOT_SPACING)) {
  slider_->setX(x);
  slider_->setY(y);
  owner.addChild(slider_);
  dots_->setY(dotsY);
  owner.addChild(dots_);
  centreDots();
  // The slider keeps this listener: it holds neither part, so nothing keeps the other alive.
  std::weak_ptr<SlideItem> slider = slider_;
  std::weak_ptr<PagesBar> dots = dots_;
  slider_->addEventListener("complete", platform::makeListener([slider, dots](platform::Event&) {
                              auto s = slider.lock();
                              auto d = dots.lock();
                              if (s && d) d->setIndex(s->index());
                            }));
}

// Needs an object made with an owner, as a default-made one has neither part. Centring comes last
// because the new count changes the width of the dots.
void PagedSlider::setCount(int pages) {
  slider_->setCount(pages);
  dots_->setCount(pages);
  centreDots();
}

void PagedSlider::centreDots() {
  // Cut to a whole pixel: dots 124 wide in a popup of 640 start at 258, and 125 wide at 257.
  dots_->setX(static_cast<int>((width_ - dots_->width()) / 2));
}

}  // namespace cc::vyx::velisse::item
