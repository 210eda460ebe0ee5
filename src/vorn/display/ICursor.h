#pragma once

#include "platform/core/Value.h"

namespace vorn::display {

// An object that names the pointer cursor shown over it.
class ICursor {
 public:
  virtual ~ICursor() = default;
  virtual platform::Value cursor() const = 0;
};

}  // namespace vorn::display
