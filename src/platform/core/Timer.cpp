/*
 * Runs timers from the main loop: start adds a hook to the Timers phase, and tick compares the
 * clock with due_ and dispatches the events. stop removes the hook and gives up the timer's hold
 * on itself. Delayed calls are one-shot timers kept in a table by id until they fire or are
 * cancelled.
 */
#include "platform/core/Timer.h"

#include <unordered_map>

#include "platform/core/Clock.h"

namespace platform {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
  // The hook captures a bare this, so it must not outlive the timer.
  if (hook_) MainLoop::instance().removeHook(hook_);
}

void Timer::setDelay(double delayMs) {
  delay_ = delayMs;
  if (running_) due_ = Clock::monotonicMs() + delay_;
}

void Timer::start() {
  if (running_) return;
  // A timer that has used up its repeats stays stopped until its count is reset or its limit
  // raised.
  if (repeatCount_ > 0 && currentCount_ >= repeatCount_) return;
  running_ = true;
  due_ = Clock::monotonicMs() + delay_;
  // Hook ids start at 1, so 0 can mean that no hook is registered.
  if (!hook_) hook_ = MainLoop::instance().addHook(MainLoop::Phase::Timers, [this] { tick(); });
  keepAlive_ = std::static_pointer_cast<Timer>(weak_from_this().lock());
}

void Timer::stop() {
  running_ = false;
  if (hook_) {
    MainLoop::instance().removeHook(hook_);
    hook_ = 0;
  }
  auto release = std::move(keepAlive_);  // may free this object when the caller returns
  keepAlive_.reset();
}

void Timer::reset() {
  stop();
  currentCount_ = 0;
}

void Timer::tick() {
  // On the last tick stop gives up keepAlive_, and this reference carries the object through the
  // dispatches that follow.
  auto hold = weak_from_this().lock();
  // At most one tick per frame, as a frame-driven runtime does.
  if (!running_ || Clock::monotonicMs() < due_) return;
  ++currentCount_;
  // Counted from now, not from the old due time: with a delay of 100, a tick due at 1000 that runs
  // at 1016 sets the next to 1116.
  due_ = Clock::monotonicMs() + delay_;
  bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
  if (last) stop();
  TimerEvent timer(TimerEvent::TIMER);
  dispatchEvent(timer);
  if (last) {
    TimerEvent done(TimerEvent::TIMER_COMPLETE);
    dispatchEvent(done);
  }
}

namespace {
struct DelayedCalls {
  std::unordered_map<std::uint64_t, std::shared_ptr<Timer>> timers;
  std::uint64_t next = 1;
};
DelayedCalls& delayedCalls() {
  static DelayedCalls calls;
  return calls;
}
}  // namespace

std::uint64_t Timer::callLater(double delayMs, std::function<void()> fn) {
  auto& calls = delayedCalls();
  std::uint64_t id = calls.next++;
  auto timer = std::make_shared<Timer>(delayMs, 1);
  timer->addEventListener(TimerEvent::TIMER, makeListener([id, fn = std::move(fn)](Event&) {
                            auto& c = delayedCalls();
                            auto it = c.timers.find(id);
                            if (it == c.timers.end()) return;
                            auto keep = it->second;
                            // Removed before fn runs, so cancelling this id from inside fn finds
                            // nothing; keep holds the timer meanwhile.
                            c.timers.erase(it);
                            fn();
                          }));
  calls.timers[id] = timer;
  timer->start();
  return id;
}

void Timer::cancelCall(std::uint64_t id) {
  auto& calls = delayedCalls();
  auto it = calls.timers.find(id);
  if (it == calls.timers.end()) return;
  auto timer = it->second;
  calls.timers.erase(it);
  timer->stop();
}

}  // namespace platform
