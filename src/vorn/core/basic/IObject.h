#pragma once

namespace vorn::core::basic {

// Anything that holds resources it can release before it goes away.
class IObject {
 public:
  virtual ~IObject() = default;
  virtual void dispose() = 0;
};

}  // namespace vorn::core::basic
