#pragma once

// Only for tests/drivers/DayWalk.cpp, which still looks for a popup stand-in under the name and
// path the game once had: goes with that look.
#include "cc/vyx/velisse/support/StandInItem.h"

namespace cc::vyx::velisse::item {
using StandInItem = velisse_test::StandInItem;
}  // namespace cc::vyx::velisse::item
