/*
 * Keeps its own type and start id, with no role data behind them; ending hides it before marking
 * it finished.
 */
#include "cc/vyx/velisse/item/stories/AlertEventStoryItem.h"

#include <utility>

namespace cc::vyx::velisse::item {

AlertEventStoryItem::AlertEventStoryItem(std::int32_t type, std::string oid)
    : type_(type), oid_(std::move(oid)) {}

void AlertEventStoryItem::endRule() {
  setVisible(false);
  setStoryType(0);
  setFinished();
}

}  // namespace cc::vyx::velisse::item
