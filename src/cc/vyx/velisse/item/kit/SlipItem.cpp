/*
 * Scrolls content freely: a drag moves it, with resistance past the ends, and on release it
 * glides, slows down and springs back inside. press() stops the settling, move() feeds tracked_
 * and the recent points, and release() turns those points into speed_ and calls pump(true), after
 * which run() advances one step per call until the content rests. Both paths move the content
 * through apply(), which also redraws the bars. Rows are watched so that an addition inside one
 * brings new bounds.
 */
#include "cc/vyx/velisse/item/kit/SlipItem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Timer.h"
#include "vorn/utils/DateTimer.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double kDragThreshold = 5;
// Speeds are pixels per this many milliseconds, added once per frame.
constexpr double kSpeedUnitMs = 15;
constexpr double kFriction = 0.95;
constexpr double kBrake = 0.08;
constexpr double kPull = 0.15;
constexpr double kBarHideMs = 300;

// How far past an end the position lies (0 inside the bounds); content smaller than the view
// belongs at 0.
double overshoot(double position, double least) {
  // A view of 300 and content of 500 give least = -200: position 30 yields 30, -250 yields -50 and
  // -100 yields 0.
  if (least > 0 || position > 0) return position;
  if (position < least) return position - least;
  return 0;
}

// While moving further out, the speed loses 8% of the distance per step; otherwise it is set to
// 15% of the distance, directed back. At d = 50, a speed of 20 becomes 16, and one of -3 becomes
// -7.5.
void spring(double d, double& speed) {
  if (d == 0) return;
  if (d * speed > 0)
    speed -= d * kBrake;
  else
    speed = -d * kPull;
}

double snap(double position, double least) {
  // 0 is tested first, so it wins when both ends lie close together. With least = -200, -0.6
  // becomes 0, -199.4 becomes -200 and -120.3 stays.
  if (position * position < 1) return 0;
  if ((position - least) * (position - least) < 1) return least;
  return position;
}

}  // namespace

SlipItem::SlipItem(unsigned direction, const platform::Rectangle& viewRect)
    : SlipItem(direction, viewRect, Tuning{}) {}

SlipItem::SlipItem(unsigned direction, const platform::Rectangle& viewRect, const Tuning& tuning)
    : ScrollItem(viewRect), tuning_(tuning) {
  // First, so that the bars, which are put on top of the pane later, lie above the content.
  build();
  setDirection(direction);
  setBarEnable(true);
  setBarWidth(5);
  setAutoBarEnable(tuning.autoBar);
  listenToStage();
}

SlipItem::~SlipItem() {
  cancelHide();
}

void SlipItem::setDirection(unsigned value) {
  direction_ =
      (value == DIRECTION_HORIZONTAL || value == DIRECTION_VERTICAL) ? value : DIRECTION_AUTO;
  horizontal_ = (direction_ & DIRECTION_HORIZONTAL) != 0;
  vertical_ = (direction_ & DIRECTION_VERTICAL) != 0;
  setBarEnable(barEnable_);
}

void SlipItem::setBarEnable(bool value) {
  barEnable_ = value;
  for (auto& bar : bars_) {
    if (bar.shape) View::removeChild(bar.shape);
    bar = {};
  }
  if (!value) return;
  auto pane = contentPane();
  bool wanted[2] = {(direction_ & DIRECTION_HORIZONTAL) != 0 && tuning_.horizontalBar,
                    (direction_ & DIRECTION_VERTICAL) != 0};
  for (int i = 0; i < 2; ++i) {
    if (!wanted[i]) continue;
    bars_[i].shape = std::make_shared<platform::Shape>();
    bars_[i].shape->setVisible(!autoBarEnable_);
    View::addChildAt(bars_[i].shape, pane ? pane->numChildren() : 0);
  }
  redrawBars();
}

void SlipItem::setAutoBarEnable(bool value) {
  autoBarEnable_ = value;
  // A hide still pending would otherwise take away bars that are now meant to stay.
  cancelHide();
  for (auto& bar : bars_)
    if (bar.shape) bar.shape->setVisible(!value);
}

void SlipItem::setBarWidth(unsigned value) {
  barWidth_ = value;
  redrawBars();
}

std::pair<double, double> SlipItem::thumb(bool vertical) const {
  const Bar& bar = bars_[vertical ? 1 : 0];
  return {bar.thumbAt, bar.thumbLength};
}

// Rows --------------------------------------------------------------------------------------

void SlipItem::childAdded(const platform::DisplayObjectPtr& child) {
  watch(child);
  recomputeBounds();
}

void SlipItem::childRemoved(const platform::DisplayObjectPtr& child) {
  unwatch(child);
  recomputeBounds();
}

void SlipItem::removeChildren(int, int) {
  unwatchAll();
  clearContent();
}

void SlipItem::watch(const platform::DisplayObjectPtr& row) {
  // Held weakly, because the row keeps the listener and a strong pointer in it would keep the row
  // alive.
  std::weak_ptr<platform::DisplayObject> weakRow = row;
  auto listener = guardedListener([this, weakRow](platform::Event& e) {
    auto row = weakRow.lock();
    // The row's own arrival is not an addition inside it.
    if (!row || e.target() == static_cast<platform::EventDispatcher*>(row.get())) return;
    unwatch(row);
    recomputeBounds();
  });
  row->addEventListener(platform::Event::ADDED, listener);
  watched_.emplace_back(row, listener);
}

void SlipItem::unwatch(const platform::DisplayObjectPtr& row) {
  auto it = std::find_if(watched_.begin(), watched_.end(),
                         [&](const auto& entry) { return entry.first.lock() == row; });
  if (it == watched_.end()) return;
  row->removeEventListener(platform::Event::ADDED, it->second);
  watched_.erase(it);
}

void SlipItem::unwatchAll() {
  for (auto& [weakRow, listener] : watched_)
    if (auto row = weakRow.lock()) row->removeEventListener(platform::Event::ADDED, listener);
  watched_.clear();
}

void SlipItem::recomputeBounds() {
  auto content = contentLayer();
  if (disposeed() || !content) return;
  contentWidth_ = content->width();
  contentHeight_ = content->height();
  minX_ = viewRect().width - contentWidth_;
  minY_ = viewRect().height - contentHeight_;
  // New bounds may leave the content outside them; the settling steps bring it back.
  pump(true);
}

// Gestures ----------------------------------------------------------------------------------

void SlipItem::press(const platform::Point& point) {
  // Stops a glide where it is; a drag then starts from that position, with no speed left over.
  pump(false);
  pressed_ = true;
  pointer().follow();
  speed_ = {};
  dragging_ = false;
  points_.clear();
  press_ = point;
}

void SlipItem::move(const platform::Point& point) {
  auto content = contentLayer();
  last_ = point;
  std::uint32_t now = vorn::utils::getTimer();
  if (!dragging_ &&
      !beginDrag(point, (horizontal_ && std::abs(point.x - press_.x) > kDragThreshold) ||
                            (vertical_ && std::abs(point.y - press_.y) > kDragThreshold)))
    return;
  content->setMouseChildren(false);
  record(point, now, keepMs());
  if (horizontal_) tracked_.x = rubberBand(start_.x, start_.x + point.x - press_.x, minX_);
  if (vertical_) tracked_.y = rubberBand(start_.y, start_.y + point.y - press_.y, minY_);
  apply();
}

bool SlipItem::beginDrag(const platform::Point& point, bool passed) {
  if (!passed) return false;
  dragging_ = true;
  press_ = point;
  start_ = contentPosition();
  tracked_ = start_;
  if (barEnable_ && autoBarEnable_) showBars();
  return true;
}

bool SlipItem::endDrag() {
  pointer().unfollow();
  pressed_ = false;
  // Drops old points first: a finger that rested before lifting leaves too few for a speed, so the
  // content does not glide.
  forget(vorn::utils::getTimer(), keepMs());
  if (!dragging_) return false;
  contentLayer()->setMouseChildren(true);
  dragging_ = false;
  return true;
}

void SlipItem::release() {
  if (!endDrag()) return;
  glideSpeed(horizontal_, vertical_);
  pump(true);
}

double SlipItem::rubberBand(double s, double r, double least) {
  // Past an end the content follows at half the distance: with least = -200, a drag from 0 to 40
  // gives 20. From a start already outside, only the movement is halved (30 to 50 gives 40);
  // halving the whole position would make it jump as the drag begins.
  bool outside = s > 0 || s < least;
  if (least > 0 || r > 0) return outside ? s + (r - s) / 2 : r / 2;
  if (r < least) return outside ? s + (r - s) / 2 : r - (r - least) / 2;
  return r;
}

void SlipItem::glideSpeed(bool x, bool y) {
  // Without two points of different times there is no span to divide by, and speed_ keeps the 0
  // set by press().
  if (points_.size() < 2 || points_.back().t == points_.front().t) return;
  const PathPoint& first = points_.front();
  const PathPoint& last = points_.back();
  // 60 pixels in 60 ms are a span of 4 and a speed of 15, which inside the bounds glides about 290
  // pixels before run() stops it.
  double span = double(last.t - first.t) / kSpeedUnitMs;
  if (x) speed_.x = (last.x - first.x) / span;
  if (y) speed_.y = (last.y - first.y) / span;
}

// The settle step ------------------------------------------------------------------------------

void SlipItem::run(int) {
  // Bounds recomputed during a press wait for its release.
  if (pressed_ || disposeed()) return;
  // The spring comes after friction, so a return speed it sets is applied in full on the next
  // step: 50 pixels outside become 42.5.
  tracked_.x += speed_.x;
  tracked_.y += speed_.y;
  speed_.x *= kFriction;
  speed_.y *= kFriction;
  double dx = horizontal_ ? overshoot(tracked_.x, minX_) : 0;
  double dy = vertical_ ? overshoot(tracked_.y, minY_) : 0;
  if (horizontal_) spring(dx, speed_.x);
  if (vertical_) spring(dy, speed_.y);
  // Distance and speed are both tested: at the turning point outside an end the speed is near 0,
  // and in mid-glide the overshoot is 0.
  if (dx * dx < 1 && dy * dy < 1 && speed_.x * speed_.x + speed_.y * speed_.y < 0.25) {
    // Stopped before "complete" goes out, so a listener that adds a row can start it again.
    pump(false);
    if (autoBarEnable_) hideBarsLater();
    tracked_ = {snap(tracked_.x, minX_), snap(tracked_.y, minY_)};
    // Applied before "complete", so its listeners see the content at rest.
    apply();
    if (settled()) dispatchWithEvent("complete");
    return;
  }
  apply();
}

void SlipItem::apply() {
  auto content = contentLayer();
  if (horizontal_) content->setX(tracked_.x);
  if (vertical_) content->setY(tracked_.y);
  redrawBars();
}

// Bars --------------------------------------------------------------------------------------

void SlipItem::showBars() {
  cancelHide();
  for (auto& bar : bars_)
    if (bar.shape) bar.shape->setVisible(true);
}

void SlipItem::hideBarsLater() {
  cancelHide();
  hideCall_ = platform::Timer::callLater(kBarHideMs, guarded([this] {
                                           hideCall_ = 0;
                                           for (auto& bar : bars_)
                                             if (bar.shape) bar.shape->setVisible(false);
                                         }));
}

void SlipItem::cancelHide() {
  if (hideCall_) platform::Timer::cancelCall(hideCall_);
  hideCall_ = 0;
}

void SlipItem::redrawBars() {
  if (!barEnable_) return;
  if (bars_[0].shape) redrawBar(bars_[0], false);
  if (bars_[1].shape) redrawBar(bars_[1], true);
}

void SlipItem::redrawBar(Bar& bar, bool vertical) {
  double view = vertical ? viewRect().height : viewRect().width;
  double content = vertical ? contentHeight_ : contentWidth_;
  double position = vertical ? tracked_.y : tracked_.x;
  double least = vertical ? minY_ : minX_;
  double thick = barWidth_;
  if (vertical)
    bar.shape->setX(viewRect().width - thick - 2);
  else
    bar.shape->setY(viewRect().height - thick - 2);
  auto& g = bar.shape->graphics();
  g.clear();
  g.beginFill(0x000000, 0.5);
  if (vertical)
    g.drawRoundRect(0, 0, thick, view, thick, thick);
  else
    g.drawRoundRect(0, 0, view, thick, thick, thick);
  g.endFill();
  // Stays 0 when the content fits the view; then only the track is drawn.
  bar.thumbAt = bar.thumbLength = 0;
  if (!(content > view)) return;
  // With a view of 300 and content of 500 the thumb is 180 long; at position -100 it lies at 60,
  // and at -200 it lies at 120 and touches the end.
  double length = view * view / content;
  double at = 0;
  if (position > 0) {
    // Past an end the thumb shrinks by the overshoot, down to its thickness: 40 pixels past the
    // start leave 140.
    length = std::max(length - position, thick);
  } else if (position < least) {
    length = std::max(length - (least - position), thick);
    at = view - length;
  } else {
    length = std::max(length, thick);
    // The cap keeps a thumb widened to its thickness inside the track at the end of very long
    // content.
    at = std::min(view * -position / content, view - thick);
  }
  bar.thumbAt = at;
  bar.thumbLength = length;
  g.beginFill(tuning_.thumbColor, tuning_.thumbAlpha);
  if (vertical)
    g.drawRoundRect(0, at, thick, length, thick, thick);
  else
    g.drawRoundRect(at, 0, length, thick, thick, thick);
  g.endFill();
}

void SlipItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  // The steps, the delayed hide and the row listeners end before the base class disposes of the
  // content layer.
  pump(false);
  cancelHide();
  unwatchAll();
  ScrollItem::dispose();
}

}  // namespace cc::vyx::velisse::item
