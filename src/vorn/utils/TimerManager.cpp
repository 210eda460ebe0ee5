/*
 * Keeps one record per awaited timer, keyed by its address, with the function to call at the end.
 * A completing timer reaches complete() through its listener, which drops the record by forget()
 * and then calls the function; stopTimer() uses forget() alone.
 */
#include "vorn/utils/TimerManager.h"

namespace vorn::utils {

std::shared_ptr<platform::Timer> TimerManager::getTimer(double delay,
                                                        std::function<void()> onComplete) {
  auto manager = getInstance();
  // A timer released before it completed leaves its record behind; such records are swept out here
  // and in size().
  std::erase_if(manager->timers_, [](const auto& e) { return e.second.timer.expired(); });
  auto timer = std::make_shared<platform::Timer>(delay, 1);
  platform::Timer* key = timer.get();
  // Captures the bare address, since a shared pointer in its own listener would make the timer
  // hold itself.
  auto listener = platform::makeListener([key](platform::Event&) { complete(key); });
  timer->addEventListener(platform::TimerEvent::TIMER_COMPLETE, listener);
  manager->timers_[key] = Entry{timer, std::move(onComplete), listener};
  return timer;
}

void TimerManager::forget(platform::Timer* timer) {
  auto it = timers_.find(timer);
  if (it == timers_.end()) return;
  Entry entry = std::move(it->second);
  timers_.erase(it);
  if (auto live = entry.timer.lock()) {
    live->removeEventListener(platform::TimerEvent::TIMER_COMPLETE, entry.listener);
    live->stop();
  }
}

void TimerManager::complete(platform::Timer* timer) {
  auto manager = getInstance();
  auto it = manager->timers_.find(timer);
  if (it == manager->timers_.end()) return;
  auto hold = it->second.timer.lock();
  // Moved out first because forget() destroys the record. The call comes last, so the function may
  // ask for new timers.
  auto onComplete = std::move(it->second.onComplete);
  manager->forget(timer);
  if (onComplete) onComplete();
}

void TimerManager::stopTimer(const std::shared_ptr<platform::Timer>& timer) {
  if (timer) getInstance()->forget(timer.get());
}

void TimerManager::setDispose(const std::shared_ptr<platform::Timer>& timer) {
  if (!timer) return;
  auto manager = getInstance();
  auto it = manager->timers_.find(timer.get());
  // The record stays, so size() goes on counting the timer.
  if (it != manager->timers_.end()) it->second.onComplete = nullptr;
}

std::size_t TimerManager::size() {
  auto manager = getInstance();
  std::erase_if(manager->timers_, [](const auto& e) { return e.second.timer.expired(); });
  return manager->timers_.size();
}

}  // namespace vorn::utils
