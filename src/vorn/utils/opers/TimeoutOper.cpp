#include "vorn/utils/opers/TimeoutOper.h"

namespace vorn::utils::opers {

TimeoutOper::~TimeoutOper() {
  cancelTimer();
}

void TimeoutOper::execute() {
  if (timeout_ > 0) {
    cancelTimer();
    std::weak_ptr<Oper> weak = self();
    onTimer_ = platform::makeListener([weak](platform::Event&) {
      auto oper = std::static_pointer_cast<TimeoutOper>(weak.lock());
      if (!oper) return;
      if (oper->alawaySuccess_) {
        oper->result();
      } else {
        oper->fault();
      }
    });
    timer_ = std::make_shared<platform::Timer>(timeout_, 1);
    timer_->addEventListener(platform::TimerEvent::TIMER_COMPLETE, onTimer_);
    timer_->start();
  }
  Oper::execute();
}

void TimeoutOper::end(const platform::Value& value) {
  cancelTimer();
  Oper::end(value);
}

void TimeoutOper::cancelTimer() {
  if (!timer_) return;
  auto timer = std::move(timer_);
  timer_.reset();
  timer->removeEventListener(platform::TimerEvent::TIMER_COMPLETE, onTimer_);
  timer->stop();
  onTimer_.reset();
}

}  // namespace vorn::utils::opers
