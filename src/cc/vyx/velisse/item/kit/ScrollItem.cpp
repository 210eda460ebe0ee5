/*
 * Routes the child operations of a scroller to its content layer and hands stage pointer events to
 * the subclass. build() makes the layers and listenToStage() connects the pointer; until build()
 * has run, the child operations do nothing and return null, -1 or 0. Additions and removals end in
 * addChildAt() and removeChild(), which tell the subclass once the change has succeeded. record()
 * and forget() keep a short, timed trail of points from which a subclass can take a speed.
 */
#include "cc/vyx/velisse/item/kit/ScrollItem.h"

#include <algorithm>

#include "platform/display/Shape.h"
#include "vorn/core/basic/IDisplayable.h"

namespace cc::vyx::velisse::item {

ScrollItem::ScrollItem(const platform::Rectangle& viewRect)
    : viewRect_(viewRect.x, viewRect.y, std::max(viewRect.width, 0.0),
                std::max(viewRect.height, 0.0)) {
  setSize(viewRect_.width, viewRect_.height);
  // The window lies at the origin whatever the rectangle's corner.
  setScrollRect(platform::Rectangle(0, 0, viewRect_.width, viewRect_.height));
}

void ScrollItem::build() {
  // The content layer marks a finished build; a second run would replace it and lose its rows.
  if (content_) return;
  setMouseEnabled(true);
  setMouseChildren(true);
  auto back = std::make_shared<platform::Shape>();
  back->graphics().beginFill(0, 0);
  back->graphics().drawRect(0, 0, viewRect_.width, viewRect_.height);
  back->graphics().endFill();
  auto pane = contentPane();
  // View's own method, because this class's addChildAt() aims at the content layer. Each layer
  // goes on top of the pane, so the order of the two calls puts the content above the back.
  View::addChildAt(back, pane ? pane->numChildren() : 0);
  content_ = std::make_shared<vorn::display::Sprite>();
  View::addChildAt(content_, pane ? pane->numChildren() : 0);
}

void ScrollItem::listenToStage() {
  pointer_.listen(guardedListener([this](platform::Event& e) {
                    if (disposeed() || emptyView()) return;
                    press(pointer_.pointOf(e));
                  }),
                  guardedListener([this](platform::Event& e) {
                    if (!disposeed()) move(pointer_.pointOf(e));
                  }),
                  guardedListener([this](platform::Event&) {
                    if (!disposeed()) release();
                  }));
}

platform::Point ScrollItem::contentPosition() const {
  return content_ ? platform::Point{content_->x(), content_->y()} : platform::Point{};
}

void ScrollItem::record(const platform::Point& point, std::uint32_t now, std::uint32_t keepMs) {
  forget(now, keepMs);
  points_.emplace_back(point.x, point.y, now);
}

void ScrollItem::forget(std::uint32_t now, std::uint32_t keepMs) {
  // Points are added in time order, so everything before the first young one goes. With keepMs 100
  // at time 1000, a point from 900 is dropped and one from 901 stays.
  auto young = std::find_if(points_.begin(), points_.end(),
                            [&](const PathPoint& p) { return now - p.t < keepMs; });
  points_.erase(points_.begin(), young);
}

bool ScrollItem::clearContent() {
  if (!content_ || content_->numChildren() == 0) return false;
  // Works on the layer directly, so no childRemoved() is called; the caller updates its own
  // records.
  while (content_->numChildren() > 0) {
    auto child = content_->getChildAt(0);
    content_->removeChildAt(0);
    if (auto* row = dynamic_cast<vorn::core::basic::IDisplayable*>(child.get())) row->remove();
    // A row that puts itself straight back would make this endless.
    if (content_->getChildAt(0) == child) break;
  }
  return true;
}

platform::DisplayObjectPtr ScrollItem::addChild(const platform::DisplayObjectPtr& child) {
  return content_ ? addChildAt(child, content_->numChildren()) : nullptr;
}

platform::DisplayObjectPtr ScrollItem::addChildAt(const platform::DisplayObjectPtr& child,
                                                  int index) {
  if (!content_ || !child) return nullptr;
  // Returning here also spares the subclass a second childAdded(), in which it may start listening
  // to the row.
  if (child->parent() == content_) return child;
  auto added = content_->addChildAt(child, index);
  if (added) childAdded(added);
  return added;
}

platform::DisplayObjectPtr ScrollItem::removeChild(const platform::DisplayObjectPtr& child) {
  if (!content_ || !child || child->parent() != content_) return nullptr;
  auto removed = content_->removeChild(child);
  if (removed) childRemoved(removed);
  return removed;
}

platform::DisplayObjectPtr ScrollItem::removeChildAt(int index) {
  auto child = getChildAt(index);
  return child ? removeChild(child) : nullptr;
}

platform::DisplayObjectPtr ScrollItem::getChildAt(int index) const {
  return content_ ? content_->getChildAt(index) : nullptr;
}

platform::DisplayObjectPtr ScrollItem::getChildByName(const std::string& name) const {
  return content_ ? content_->getChildByName(name) : nullptr;
}

int ScrollItem::getChildIndex(const platform::DisplayObjectPtr& child) const {
  return content_ ? content_->getChildIndex(child) : -1;
}

int ScrollItem::numChildren() const {
  return content_ ? content_->numChildren() : 0;
}

void ScrollItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  pointer_.close();
  Item::dispose();
  // content_ is not cleared, so a non-null layer does not prove that the item is still in use;
  // disposeed() tells that.
  if (content_) content_->dispose();
}

}  // namespace cc::vyx::velisse::item
