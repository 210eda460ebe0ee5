/*
 * Turns one drag into either a vertical scroll or a page step. move() begins the drag past the
 * threshold and then moves the content on one axis; release() steps the page if the recent points
 * ran mostly sideways, and puts the list on the pump. settled() hands the axis flags back to
 * vertical for the next drag.
 */
#include "cc/vyx/velisse/item/kit/SlipsItem.h"

#include <cmath>

#include "vorn/utils/DateTimer.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double kDragThreshold = 5;

}  // namespace

SlipItem::Tuning SlipsItem::tuning() {
  Tuning t;
  t.keepMs = 3000;
  t.horizontalBar = false;
  t.thumbColor = 0xFFFF00;
  t.thumbAlpha = 0.75;
  t.autoBar = false;
  return t;
}

SlipsItem::SlipsItem(unsigned direction, const platform::Rectangle& viewRect)
    : SlipItem(direction, viewRect, tuning()) {}

// The range is ignored: all rows go at once.
void SlipsItem::removeChildren(int, int) {
  unwatchAll();
  if (!clearContent()) return;
  contentLayer()->setX(0);
  contentLayer()->setY(0);
  tracked_ = {};
}

void SlipsItem::move(const platform::Point& point) {
  auto content = contentLayer();
  last_ = point;
  std::uint32_t now = vorn::utils::getTimer();
  if (!dragging_) {
    // Sideways always counts: that is how a vertical list starts a page turn. This move moves
    // nothing.
    beginDrag(point, std::abs(point.x - press_.x) > kDragThreshold ||
                         (vertical_ && std::abs(point.y - press_.y) > kDragThreshold));
    return;
  }
  content->setMouseChildren(false);
  record(point, now, keepMs());
  double dx = std::trunc(point.x - press_.x);
  double dy = std::trunc(point.y - press_.y);
  // Sideways is sticky: after dx 12, dy 9 has chosen x, a later dx 12, dy 40 still moves x, until
  // settled() clears the flag. A vertical drag can still turn sideways.
  if (std::abs(dx) > std::abs(dy) || horizontal_) {
    horizontal_ = true;
    vertical_ = false;
    tracked_.x = rubberBand(start_.x, start_.x + point.x - press_.x, minX_);
    content->setX(tracked_.x);
  } else {
    horizontal_ = false;
    vertical_ = true;
    tracked_.y = rubberBand(start_.y, start_.y + point.y - press_.y, minY_);
    content->setY(tracked_.y);
    redrawBars();
  }
}

void SlipsItem::release() {
  if (!endDrag()) return;
  if (points_.size() >= 2) {
    double dx = std::trunc(points_.back().x - points_.front().x);
    double dy = std::trunc(points_.back().y - points_.front().y);
    if (std::abs(dx) > std::abs(dy)) {
      // A swipe left (dx = -40) goes one page on. "complete" is sent even when the index was held
      // at an end.
      indexX_ += dx > 0 ? -1 : 1;
      if (indexX_ > count_ - 1) indexX_ = count_ - 1;
      // Last, so that a list without pages stays on page 0.
      if (indexX_ < 0) indexX_ = 0;
      dispatchWithEvent("complete");
      // A listener may have disposed the list, which must then stay off the pump.
      if (disposeed()) return;
    }
    glideSpeed(horizontal_, vertical_);
  }
  pump(true);
}

bool SlipsItem::settled() {
  // A sideways drag sends nothing here, because release() reports page turns.
  bool send = !horizontal_;
  horizontal_ = false;
  vertical_ = true;
  return send;
}

}  // namespace cc::vyx::velisse::item
