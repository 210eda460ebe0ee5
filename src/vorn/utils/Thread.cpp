/*
 * Drives a runnable from the main loop's EnterFrame hook, which is registered by start() and
 * removed by stop().
 */
#include "vorn/utils/Thread.h"

#include <algorithm>
#include <cmath>

#include "vorn/utils/DateTimer.h"

namespace vorn::utils {

Thread::Thread(std::weak_ptr<IRunnable> runnable) : runnable_(std::move(runnable)) {}

Thread::~Thread() {
  // The hook captures this, so it must be gone before the object is.
  stop();
}

void Thread::start() {
  pause = false;
  if (!hook_)
    hook_ = platform::MainLoop::instance().addHook(platform::MainLoop::Phase::EnterFrame,
                                                   [this] { frame(); });
}

void Thread::stop() {
  pause = true;
  if (hook_) {
    platform::MainLoop::instance().removeHook(hook_);
    hook_ = 0;
  }
}

void Thread::dispose() {
  runnable_.reset();
  stop();
}

void Thread::frame() {
  auto runnable = runnable_.lock();
  if (!runnable) return;
  std::uint32_t now = getTimer();
  if (!pause && previous_) {
    // A clock that went back gives 0, a long stall at most the cap.
    std::int64_t elapsed = static_cast<std::int64_t>(now) - *previous_;
    elapsed = std::clamp<std::int64_t>(elapsed, 0, MAX_INTERVAL);
    // Stored before the call, so that a clear() made inside run() is not overwritten.
    previous_ = now;
    // The fraction is cut after scaling: 33 ms at speed 0.5 gives 16.
    runnable->run(static_cast<int>(std::trunc(static_cast<double>(elapsed) * speed)));
    return;
  }
  // A paused frame still moves the time on, so clearing the flag does not deliver the paused span.
  previous_ = now;
}

}  // namespace vorn::utils
