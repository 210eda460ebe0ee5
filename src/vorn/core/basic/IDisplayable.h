#pragma once

namespace vorn::core::basic {

// Something that can take itself out of its parent (a framework view also disposes itself).
class IDisplayable {
 public:
  virtual ~IDisplayable() = default;
  virtual void remove() = 0;
};

}  // namespace vorn::core::basic
