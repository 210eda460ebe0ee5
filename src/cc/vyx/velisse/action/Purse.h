#pragma once

#include <cstdint>
#include <string_view>

#include "cc/vyx/velisse/data/Reply.h"

namespace cc::vyx::velisse::action {

// The money side of the cost actions: amounts read from replies and booked in the bag.
class Purse {
 public:
  // The whole number under `key`; 0 when there is none.
  static int amount(const data::Json& reply, std::string_view key);
  // Adds `delta` (negative to take) to the bag's currency of `type` (1 cash ... 5 honour).
  static void change(std::int32_t type, int delta);
};

}  // namespace cc::vyx::velisse::action
