/*
 * Works out again which lines of a sliding list are visible after each step that can shift or add
 * one.
 */
#include "cc/vyx/velisse/item/ranks/TopsListItem.h"

namespace cc::vyx::velisse::item {

void TopsListItem::cull() {
  const auto& content = contentLayer();
  if (!content) return;
  double top = content->y();
  double bottom = viewRect().height;
  for (int i = 0; i < numChildren(); ++i) {
    auto line = getChildAt(i);
    if (!line) continue;
    double at = top + line->y();
    line->setVisible(at + line->height() > 0 && at < bottom);
  }
}

void TopsListItem::run(int interval) {
  SlipsItem::run(interval);
  cull();
}

void TopsListItem::move(const platform::Point& point) {
  SlipsItem::move(point);
  cull();
}

void TopsListItem::childAdded(const platform::DisplayObjectPtr& child) {
  SlipsItem::childAdded(child);
  cull();
}

}  // namespace cc::vyx::velisse::item
