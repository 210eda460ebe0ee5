/*
 * Lets one pending wait stand for a burst of calls: call() marks the object dirty and starts a
 * frame or timer wait, and either wait ends in vaildNow(), which runs the handler.
 */
#include "vorn/utils/FunctionCall.h"

#include "platform/core/Timer.h"
#include "vorn/utils/ThreadManager.h"

namespace vorn::utils {

FunctionCall::FunctionCall(Handler handler, bool frame, double inv)
    : frame_(frame),
      inv_(std::isnan(inv) ? 0 : static_cast<int>(inv)),
      handler_(std::move(handler)) {}

FunctionCall::~FunctionCall() {
  if (timer_) platform::Timer::cancelCall(timer_);
}

void FunctionCall::call(Handler::Arguments arguments) {
  if (dirty_) return;
  dirty_ = true;
  arguments_ = std::move(arguments);
  if (frame_) {
    ThreadManager::add(shared_from_this());
    return;
  }
  // The timer holds a weak pointer, so a pending wait does not keep this object alive.
  std::weak_ptr<FunctionCall> self = weak_from_this();
  timer_ = platform::Timer::callLater(inv_, [self] {
    if (auto call = self.lock()) {
      call->timer_ = 0;
      call->vaildNow();
    }
  });
}

void FunctionCall::run(int) {
  auto hold = shared_from_this();
  ThreadManager::remove(hold);
  vaildNow();
}

void FunctionCall::vaildNow() {
  // dirty_ stays set until the handler returns, so a call() made from inside the handler is
  // dropped.
  auto arguments = std::move(arguments_);
  arguments_.clear();
  handler_.call(arguments);
  dirty_ = false;
}

}  // namespace vorn::utils
