/*
 * Closes a popup by telling its listeners while it is still attached, then leaves the rest to
 * Item::remove().
 */
#include "cc/vyx/velisse/item/kit/AlertItem.h"

#include "vorn/events/CloseEvent.h"

namespace cc::vyx::velisse::item {

AlertItem::AlertItem() {
  setMouseEnabled(true);
}

void AlertItem::remove() {
  if (closed_) return;
  auto hold = self();
  if (parent()) {
    vorn::events::CloseEvent event(vorn::events::CloseEvent::CLOSE);
    event.detail = detail_;
    // Set before the dispatch, so a listener that calls remove() again returns at once.
    closed_ = true;
    dispatchEvent(event);
  }
  Item::remove();
}

}  // namespace cc::vyx::velisse::item
