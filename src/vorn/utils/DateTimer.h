#pragma once

#include <cstdint>
#include <memory>

#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

// The framework clock: milliseconds on the monotonic clock since its first reading.
class DateTimer final : public design::Singleton {
 public:
  DateTimer();

  static std::shared_ptr<DateTimer> getInstance() { return Singleton::getInstance<DateTimer>(); }

  // Milliseconds since the clock's first reading, as an unsigned 32-bit count.
  static std::uint32_t timer();

 private:
  double start_;
};

// The framework clock (DateTimer::timer()).
std::uint32_t getTimer();

}  // namespace vorn::utils
