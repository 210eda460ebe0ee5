#pragma once

#include <cstdint>

#include <memory>

#include "platform/core/Timer.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Waits `timeout` ms on a one-shot timer, then ends with result(). A timeout of 0 or less ends
// inside execute(), which in a queue still costs two passes.
class DelayOper : public Oper {
 public:
  explicit DelayOper(int timeout = 0) : timeout_(timeout) {}
  ~DelayOper() override;

  std::string className() const override { return "vorn.utils.opers::DelayOper"; }

  void execute() override;
  // Cancels the pending call.
  void dispose() override;

  int timeout() const { return timeout_; }
  void setTimeout(int ms) { timeout_ = ms; }

 private:
  void dropTimer();

  int timeout_;
  // The pending one-shot call, 0 when none.
  std::uint64_t call_ = 0;
};

}  // namespace vorn::utils::opers
