#pragma once

#include <memory>

#include "platform/core/Value.h"

namespace vorn::utils {

class Observable;

// Told by an Observable it watches that something changed; `value` is the caller's key.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void update(const std::shared_ptr<Observable>& observable = nullptr,
                      const platform::Value& value = {}) = 0;
};

}  // namespace vorn::utils
