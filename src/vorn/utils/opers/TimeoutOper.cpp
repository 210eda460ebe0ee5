/*
 * Arms a one-shot timer in execute() and cancels it in end() or the destructor; the callback holds
 * the operation weakly, so a pending limit does not keep it alive.
 */
#include "vorn/utils/opers/TimeoutOper.h"

#include <utility>

namespace vorn::utils::opers {

TimeoutOper::~TimeoutOper() {
  cancelTimer();
}

void TimeoutOper::execute() {
  // The limit is read only here, so a later setTimeout() leaves a running one unchanged.
  if (timeout_ > 0) {
    cancelTimer();
    std::weak_ptr<Oper> weak = self();
    call_ = platform::Timer::callLater(timeout_, [weak] {
      auto oper = std::static_pointer_cast<TimeoutOper>(weak.lock());
      if (!oper) return;
      if (oper->alawaySuccess_) {
        oper->result();
      } else {
        oper->fault();
      }
    });
  }
  Oper::execute();
}

void TimeoutOper::end(const platform::Value& value) {
  cancelTimer();
  Oper::end(value);
}

void TimeoutOper::cancelTimer() {
  platform::Timer::cancelCall(std::exchange(call_, 0));
}

}  // namespace vorn::utils::opers
