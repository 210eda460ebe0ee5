#pragma once

#include "platform/core/Value.h"

namespace vorn::display {

// An object that carries a tool tip.
class IToolTip {
 public:
  virtual ~IToolTip() = default;
  virtual platform::Value toolTip() const = 0;
  virtual platform::Value toolTipObj() const = 0;
};

}  // namespace vorn::display
