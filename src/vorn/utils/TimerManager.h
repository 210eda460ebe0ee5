#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/Timer.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

// Maker of one-shot platform timers that call a function when they complete. It does not own
// the timers: a running timer keeps itself alive, and the caller holds it otherwise.
class TimerManager : public design::Singleton {
 public:
  TimerManager() : Singleton(typeid(TimerManager), "vorn.utils::TimerManager") {}

  static std::shared_ptr<TimerManager> getInstance() {
    return Singleton::getInstance<TimerManager>();
  }

  // An unstarted timer that fires once after `delay` ms; on completion it stops, is forgotten
  // and then calls `onComplete` (when given) with no arguments.
  static std::shared_ptr<platform::Timer> getTimer(double delay = 20,
                                                   std::function<void()> onComplete = {});
  // Stops the timer and forgets it without calling its function.
  static void stopTimer(const std::shared_ptr<platform::Timer>& timer);
  // The timer's function is dropped: at completion the timer is only stopped and forgotten.
  static void setDispose(const std::shared_ptr<platform::Timer>& timer);

  // Timers made here whose completion is still awaited.
  static std::size_t size();

 private:
  struct Entry {
    std::weak_ptr<platform::Timer> timer;
    std::function<void()> onComplete;
    platform::Listener listener;
  };

  static void complete(platform::Timer* timer);
  void forget(platform::Timer* timer);

  std::unordered_map<platform::Timer*, Entry> timers_;
};

}  // namespace vorn::utils
