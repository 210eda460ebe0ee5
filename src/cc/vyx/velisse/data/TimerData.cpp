#include "cc/vyx/velisse/data/TimerData.h"

#include "vorn/utils/DateTimer.h"

namespace cc::vyx::velisse::data {

namespace {

// The clock is unsigned 32-bit and the countdown signed 32-bit; both wrap like the integers
// they are.
std::int32_t now() {
  return static_cast<std::int32_t>(vorn::utils::getTimer());
}

std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

std::int32_t TimerData::time() {
  time_ = wrap(static_cast<std::int64_t>(nextTime_) - now());
  return time_;
}

void TimerData::setTime(std::int32_t ms) {
  isFinish_ = false;
  time_ = ms;
  nextTime_ = wrap(static_cast<std::int64_t>(ms) + now());
}

bool TimerData::isFinish() {
  if (!isFinish_) isFinish_ = time() <= 0;
  return isFinish_;
}

}  // namespace cc::vyx::velisse::data
