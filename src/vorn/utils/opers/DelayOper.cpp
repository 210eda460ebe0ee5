/*
 * Ends the operation from a one-shot timer, whose id is kept so that disposal or destruction can
 * cancel it.
 */
#include "vorn/utils/opers/DelayOper.h"

#include <utility>

namespace vorn::utils::opers {

DelayOper::~DelayOper() {
  dropTimer();
}

void DelayOper::execute() {
  Oper::execute();
  if (timeout_ <= 0) {
    result();
    return;
  }
  dropTimer();
  // The timer holds the operation weakly, so a pending call does not keep it alive.
  std::weak_ptr<Oper> weak = self();
  call_ = platform::Timer::callLater(timeout_, [weak] {
    if (auto oper = weak.lock()) oper->result();
  });
}

void DelayOper::dispose() {
  dropTimer();
  Oper::dispose();
}

void DelayOper::dropTimer() {
  platform::Timer::cancelCall(std::exchange(call_, 0));
}

}  // namespace vorn::utils::opers
