/*
 * Turns a drag into a page change. press() ends a running slide, move() waits for the threshold
 * and then drags the content one to one, and release() picks a target, clamps it to the bounds and
 * starts a tween. When that ends, slideEnd() derives the index from where the content lies and
 * dispatches "complete". tracked_ holds the intended position throughout.
 */
#include "cc/vyx/velisse/item/kit/SlideItem.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/Tweener.h"
#include "vorn/utils/DateTimer.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double kDragThreshold = 10;
// Added to the dragged share of a page before truncation, so a little over a fifth of a page turns
// it.
constexpr double kPageBias = 0.8;

}  // namespace

SlideItem::SlideItem(unsigned direction, const platform::Rectangle& viewRect,
                     const platform::Rectangle& clipRect)
    : ScrollItem(viewRect),
      clipRect_(clipRect.x, clipRect.y, std::max(clipRect.width, 0.0),
                std::max(clipRect.height, 0.0)) {
  setDirection(direction);
}

SlideItem::~SlideItem() = default;

void SlideItem::setDirection(unsigned value) {
  direction_ = (value == HORIZONTAL || value == VERTICAL) ? value : AUTO;
}

void SlideItem::setCount(int value) {
  count_ = std::max(value, 0);
  recomputeBounds();
}

void SlideItem::init() {
  build();
  listenToStage();
}

void SlideItem::recomputeBounds() {
  auto content = contentLayer();
  double w = viewRect().width;
  // With a count, the pages are taken to be as wide as the view: 3 pages in a view of 400 give
  // -800. Without one, the content's measured width decides.
  minX_ = count_ > 0 ? w - w * count_ : w - (content ? content->width() : 0);
  minY_ = viewRect().height - (content ? content->height() : 0);
}

void SlideItem::childAdded(const platform::DisplayObjectPtr&) {
  recomputeBounds();
}

void SlideItem::childRemoved(const platform::DisplayObjectPtr&) {
  recomputeBounds();
}

void SlideItem::removeChildren(int, int) {
  clearContent();
  recomputeBounds();
}

void SlideItem::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  auto content = contentLayer();
  if (!content) return;
  if (horizontal()) content->setX(tracked_.x);
  if (vertical()) content->setY(tracked_.y);
}

void SlideItem::run(int) {}

void SlideItem::press(const platform::Point& point) {
  if (!touched_) return;
  pointer().follow();
  auto content = contentLayer();
  // A running slide is brought to its end first, so the new drag starts from a page at rest.
  if (content && platform::Tweener::isTweening(content)) {
    platform::Tweener::killTweensOf(content, true);
    // A "complete" listener may have ended the slider.
    if (disposeed()) return;
  }
  dragging_ = false;
  points_.clear();
  press_ = point;
}

void SlideItem::move(const platform::Point& point) {
  auto content = contentLayer();
  if (!content) return;
  last_ = point;
  if (!dragging_) {
    bool passed = (horizontal() && std::abs(point.x - press_.x) > kDragThreshold) ||
                  (vertical() && std::abs(point.y - press_.y) > kDragThreshold);
    if (!passed) return;
    dragging_ = true;
    // The origin moves to this point so the content does not jump by the threshold: pressed at 100
    // and passed at 112, it has moved 8 when the finger is at 120.
    press_ = point;
    start_ = contentPosition();
    tracked_ = start_;
    points_.assign(1, PathPoint(point.x, point.y, vorn::utils::getTimer()));
  }
  content->setMouseChildren(false);
  tracked_ = {start_.x + point.x - press_.x, start_.y + point.y - press_.y};
  update();
}

void SlideItem::release() {
  pointer().unfollow();
  auto content = contentLayer();
  if (!dragging_ || !content) return;
  content->setMouseChildren(true);
  dragging_ = false;
  std::uint32_t now = vorn::utils::getTimer();
  points_.emplace_back(last_.x, last_.y, now);
  const PathPoint& first = points_.front();
  const PathPoint& last = points_.back();

  platform::TweenVars vars;
  platform::Point target = tracked_;
  if (horizontal()) {
    double w = clipRect_.width;
    double x = start_.x;
    if (w > 0) {
      double dx = std::trunc(last.x - first.x);
      // With pages 400 wide, a start at -400 and a drag of -100, page is -1 and -0.25 - 0.8
      // truncates to -1, so x = -800. A drag of -60 gives -0.95, a step of 0, and the page
      // returns.
      double page = std::trunc(start_.x / w);
      double step = std::trunc(dx > 0 ? dx / w + kPageBias : dx / w - kPageBias);
      x = std::trunc((page + step) * w);
    }
    // The order matters: content narrower than the view has a positive minX_, and the second test
    // brings it back to 0.
    if (x < minX_) x = minX_;
    if (x > 0) x = 0;
    target.x = x;
    vars.properties.emplace_back("x", x);
  }
  if (vertical()) {
    // Not counted from the start page: the drag picks a page from the top.
    double h = clipRect_.height;
    double y = start_.y;
    if (h > 0) {
      double dy = std::trunc(last.y - first.y);
      y = clipRect_.y + std::trunc(dy / (0.6 * h) + 0.5) * h;
    }
    if (y < minY_) y = minY_;
    if (y > 0) y = 0;
    target.y = y;
    vars.properties.emplace_back("y", y);
  }
  tracked_ = target;
  double seconds = (double(now) - double(first.t)) / 1000;
  // A drag that began and ended in the same millisecond leaves no time for a tween, so the target
  // is applied at once.
  if (seconds <= 0) {
    update();
    slideEnd();
    return;
  }
  vars.ease = platform::Ease::quintOut;
  vars.onComplete = guarded([this] { slideEnd(); });
  platform::Tweener::to(content, seconds, std::move(vars));
}

void SlideItem::slideEnd() {
  auto content = contentLayer();
  if (disposeed() || !content) return;
  double w = clipRect_.width;
  // Taken from x alone: with pages 400 wide, content at -800 gives index 2.
  index_ = w > 0 ? -static_cast<int>(std::trunc(content->x() / w)) : 0;
  dispatchWithEvent("complete");
}

void SlideItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  if (auto content = contentLayer()) platform::Tweener::killTweensOf(content, false);
  ScrollItem::dispose();
}

}  // namespace cc::vyx::velisse::item
