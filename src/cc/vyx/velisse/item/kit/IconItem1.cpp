/*
 * Gives the icon chip another text size and other colours.
 */
#include "cc/vyx/velisse/item/kit/IconItem1.h"

namespace cc::vyx::velisse::item {

IconItem1::IconItem1() : IconItem(30, 0xFFFFFF, 0x000000) {}

}  // namespace cc::vyx::velisse::item
