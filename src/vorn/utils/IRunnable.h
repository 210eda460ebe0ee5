#pragma once

namespace vorn::utils {

// One tick of something stepped by the frame pump; `interval` is in milliseconds.
class IRunnable {
 public:
  virtual ~IRunnable() = default;
  virtual void run(int interval = 0) = 0;
};

}  // namespace vorn::utils
