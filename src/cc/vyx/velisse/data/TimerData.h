#pragma once

#include <cstdint>
#include <memory>

#include "cc/vyx/velisse/data/ObjectByte.h"

namespace cc::vyx::velisse::data {

// A countdown kept as a deadline on the framework clock, so nothing runs while nobody reads it.
class TimerData : public ObjectByte {
 public:
  explicit TimerData(std::int32_t time = 0) { setTime(time); }
  std::string className() const override { return "cc.vyx.velisse.data::TimerData"; }

  // The remaining milliseconds, recomputed on each reading; negative past the deadline.
  std::int32_t time();
  // Restarts the countdown with `ms` from now and clears the finished flag.
  void setTime(std::int32_t ms);
  // The deadline on the framework clock.
  std::int32_t nextTime() const { return nextTime_; }
  // Latched: once a reading finds the deadline reached it stays true until setTime.
  bool isFinish();

 private:
  std::int32_t time_ = 0;
  std::int32_t nextTime_ = 0;
  bool isFinish_ = false;
};

using TimerDataPtr = std::shared_ptr<TimerData>;

}  // namespace cc::vyx::velisse::data
