#pragma once

#include <memory>

#include "platform/core/Value.h"

namespace vorn::utils::opers {

class Queue;

// An operation: started by execute(), ended by result() or fault(), or ended quietly by halt().
// Every implementer is also a platform event dispatcher, on which it reports its start and end.
class IOper {
 public:
  virtual ~IOper() = default;

  virtual void execute() = 0;
  virtual void result(const platform::Value& value = {}) = 0;
  virtual void fault(const platform::Value& value = {}) = 0;
  // Hands the operation to a queue (the default queue when none is given).
  virtual void commit(const std::shared_ptr<Queue>& queue = nullptr) = 0;
  virtual void halt() = 0;
};

}  // namespace vorn::utils::opers
