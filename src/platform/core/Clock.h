#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The two clocks of the application. Both can be replaced, so tests step time by hand.
class Clock {
 public:
  using Source = std::function<double()>;

  // Milliseconds of a monotonic clock (frames, timers, the framework clock, tweens).
  static double monotonicMs();
  // Milliseconds since 1970 (the protocol's `t`, dates and times shown to the player).
  static double wallMs();

  static void setMonotonicSource(Source source);
  static void setWallSource(Source source);
  // Back to the system clocks.
  static void reset();
};

// A hand-driven clock for tests: installs itself as both sources while it lives.
class ManualClock {
 public:
  explicit ManualClock(double monotonicStart = 0, double wallStart = 1.7e12);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void advance(double ms) {
    monotonic_ += ms;
    wall_ += ms;
  }
  void setWall(double ms) { wall_ = ms; }
  double now() const { return monotonic_; }

 private:
  double monotonic_;
  double wall_;
};

}  // namespace platform
