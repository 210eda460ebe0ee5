/*
 * Reads both clocks through replaceable functions, which start as the system's steady and wall
 * clocks. ManualClock swaps in its own pair for its lifetime and restores the system pair at its
 * end.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {

namespace {

double systemMonotonic() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double systemWall() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// A static inside a function is made at first use, so the clock works even during static
// initialisation.
Clock::Source& monotonicSource() {
  static Clock::Source source = systemMonotonic;
  return source;
}

Clock::Source& wallSource() {
  static Clock::Source source = systemWall;
  return source;
}

}  // namespace

double Clock::monotonicMs() {
  return monotonicSource()();
}
double Clock::wallMs() {
  return wallSource()();
}
void Clock::setMonotonicSource(Source source) {
  monotonicSource() = source ? std::move(source) : Source(systemMonotonic);
}
void Clock::setWallSource(Source source) {
  wallSource() = source ? std::move(source) : Source(systemWall);
}
void Clock::reset() {
  monotonicSource() = systemMonotonic;
  wallSource() = systemWall;
}

ManualClock::ManualClock(double monotonicStart, double wallStart)
    : monotonic_(monotonicStart), wall_(wallStart) {
  // The sources hold this object's address, so the destructor must uninstall them; it restores the
  // system clocks, not sources set earlier.
  Clock::setMonotonicSource([this] { return monotonic_; });
  Clock::setWallSource([this] { return wall_; });
}

ManualClock::~ManualClock() {
  Clock::reset();
}

}  // namespace platform
