#include "vorn/utils/opers/DelayOper.h"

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
  std::weak_ptr<Oper> weak = self();
  onTimer_ = platform::makeListener([weak](platform::Event&) {
    if (auto oper = weak.lock()) oper->result();
  });
  timer_ = std::make_shared<platform::Timer>(timeout_, 1);
  timer_->addEventListener(platform::TimerEvent::TIMER_COMPLETE, onTimer_);
  timer_->start();
}

void DelayOper::dispose() {
  dropTimer();
  Oper::dispose();
}

void DelayOper::dropTimer() {
  if (!timer_) return;
  auto timer = std::move(timer_);
  timer_.reset();
  timer->removeEventListener(platform::TimerEvent::TIMER_COMPLETE, onTimer_);
  timer->stop();
  onTimer_.reset();
}

}  // namespace vorn::utils::opers
