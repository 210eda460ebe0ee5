#include "vorn/utils/DateTimer.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace vorn::utils {

DateTimer::DateTimer()
    : Singleton(typeid(DateTimer), "vorn.utils::DateTimer"),
      start_(platform::Clock::monotonicMs()) {}

std::uint32_t DateTimer::timer() {
  // The first reading starts the clock: make it before reading the time it is measured to.
  const double start = getInstance()->start_;
  double elapsed = platform::Clock::monotonicMs() - start;
  // Whole milliseconds, wrapped to 32 bits as an unsigned count is.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(elapsed)));
}

std::uint32_t getTimer() {
  return DateTimer::timer();
}

}  // namespace vorn::utils
