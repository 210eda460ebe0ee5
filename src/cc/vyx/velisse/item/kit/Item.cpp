/*
 * Turns mouse input off for the object and its children.
 */
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

Item::Item() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

}  // namespace cc::vyx::velisse::item
