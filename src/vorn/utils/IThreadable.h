#pragma once

#include "vorn/core/basic/IObject.h"

namespace vorn::utils {

// Something that can be started and stopped, such as the driver of a frame pump.
class IThreadable : public core::basic::IObject {
 public:
  virtual void start() = 0;
  virtual void stop() = 0;
};

}  // namespace vorn::utils
