#pragma once

#include <cstdint>

#include <memory>

#include "platform/core/Timer.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// An operation with an optional time limit: with `timeout` above 0 it ends when the limit
// passes, with result() when alawaySuccess() is set, else with fault(). With no timeout it
// never ends by itself; subclasses end it.
class TimeoutOper : public Oper {
 public:
  TimeoutOper() = default;
  ~TimeoutOper() override;

  std::string className() const override { return "vorn.utils.opers::TimeoutOper"; }

  void execute() override;

  int timeout() const { return timeout_; }
  void setTimeout(int ms) { timeout_ = ms; }
  bool alawaySuccess() const { return alawaySuccess_; }
  void setAlawaySuccess(bool v) { alawaySuccess_ = v; }

 protected:
  // Cancels the timer, then the base end.
  void end(const platform::Value& value) override;

 private:
  void cancelTimer();

  int timeout_ = 0;
  bool alawaySuccess_ = false;
  // The pending one-shot call, 0 when none.
  std::uint64_t call_ = 0;
};

}  // namespace vorn::utils::opers
