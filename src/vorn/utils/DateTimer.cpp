#include "vorn/utils/DateTimer.h"

#include <cmath>

#include "platform/Clock.h"

namespace vorn::utils {

DateTimer::DateTimer()
    : Singleton(typeid(DateTimer), "vorn.utils::DateTimer"),
      start_(platform::Clock::monotonicMs()) {}

std::uint32_t DateTimer::timer() {
  double elapsed = platform::Clock::monotonicMs() - getInstance()->start_;
  // Whole milliseconds, wrapped to 32 bits as an unsigned count is.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(elapsed)));
}

std::uint32_t getTimer() {
  return DateTimer::timer();
}

}  // namespace vorn::utils
