#pragma once

#include "platform/core/Value.h"

namespace vorn::display {

// An object that carries a data slot.
class IData {
 public:
  virtual ~IData() = default;
  virtual platform::Value data() const = 0;
  virtual void setData(const platform::Value& value) = 0;
};

}  // namespace vorn::display
