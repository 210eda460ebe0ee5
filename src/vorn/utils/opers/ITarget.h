#pragma once

#include "platform/core/Value.h"
#include "vorn/utils/opers/IOper.h"

namespace vorn::utils::opers {

// An operation that acts on an object.
class ITarget : public virtual IOper {
 public:
  virtual platform::Value target() const = 0;
  virtual void setTarget(const platform::Value& target) = 0;
};

}  // namespace vorn::utils::opers
