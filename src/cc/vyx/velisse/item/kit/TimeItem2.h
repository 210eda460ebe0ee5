#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/TimeItem.h"

namespace cc::vyx::velisse::item {

// The countdown of a date in progress, with its caption and without a background.
class TimeItem2 : public TimeItem {
 public:
  explicit TimeItem2(bool isRefresh = false);

  std::string className() const override { return "cc.vyx.velisse.item::TimeItem2"; }
};

}  // namespace cc::vyx::velisse::item
