#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/TimeItem.h"

namespace cc::vyx::velisse::item {

// The top bar's small countdown to the next action point, "(mm:ss)" in 20 px white; it sends
// nothing when notified at or below zero and takes no touches.
class TimeItem1 : public TimeItem {
 public:
  TimeItem1();

  std::string className() const override { return "cc.vyx.velisse.item::TimeItem1"; }
};

}  // namespace cc::vyx::velisse::item
