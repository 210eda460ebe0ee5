#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/core/MainLoop.h"

namespace platform {

class TimerEvent : public Event {
 public:
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";
  using Event::Event;
  std::string className() const override { return "platform::TimerEvent"; }
  std::shared_ptr<Event> clone() const override {
    return std::shared_ptr<Event>(new TimerEvent(*this));
  }

 protected:
  TimerEvent(const TimerEvent& other) = default;
};

// A timer on the monotonic clock, checked once per frame in the loop's timer phase. A timer that
// runs holds itself alive until it stops or completes.
class Timer : public EventDispatcher {
 public:
  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;

  std::string className() const override { return "platform::Timer"; }

  double delay() const { return delay_; }
  // A new delay on a running timer restarts its count from now.
  void setDelay(double delayMs);
  int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int count) { repeatCount_ = count; }
  int currentCount() const { return currentCount_; }
  bool running() const { return running_; }

  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();

  // A one-shot delayed call; cancelled by the id it returns.
  static std::uint64_t callLater(double delayMs, std::function<void()> fn);
  static void cancelCall(std::uint64_t id);

 private:
  void tick();
  double delay_;
  int repeatCount_;
  int currentCount_ = 0;
  bool running_ = false;
  double due_ = 0;
  MainLoop::HookId hook_ = 0;
  std::shared_ptr<Timer> keepAlive_;
};

}  // namespace platform
