#include "vorn/utils/Sleep.h"

#include "platform/core/Timer.h"
#include "vorn/utils/TimerManager.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

namespace {

// The shared timer behind Sleep and the function it is to call.
class SleepTimer : public design::Singleton {
 public:
  SleepTimer() : Singleton(typeid(SleepTimer), "vorn.utils::SleepTimer") {}

  void sleep(double delay, std::function<void()> onComplete) {
    if (!timer_) timer_ = TimerManager::getTimer();
    if (!listener_) {
      std::weak_ptr<SleepTimer> self = as<SleepTimer>();
      listener_ = platform::makeListener([self](platform::Event&) {
        if (auto sleeper = self.lock()) sleeper->complete();
      });
    }
    pending_ = std::move(onComplete);
    timer_->addEventListener(platform::TimerEvent::TIMER_COMPLETE, listener_);
    // A timer that completed earlier starts over; a running one restarts its count.
    if (!timer_->running()) timer_->reset();
    timer_->setDelay(delay);
    timer_->start();
  }

 private:
  void complete() {
    timer_->removeEventListener(platform::TimerEvent::TIMER_COMPLETE, listener_);
    timer_->stop();
    auto pending = std::move(pending_);
    pending_ = nullptr;
    if (pending) pending();
  }

  std::shared_ptr<platform::Timer> timer_;
  platform::Listener listener_;
  std::function<void()> pending_;
};

}  // namespace

void Sleep(double delay, std::function<void()> onComplete) {
  design::Singleton::getInstance<SleepTimer>()->sleep(delay, std::move(onComplete));
}

}  // namespace vorn::utils
