#pragma once

#include <functional>

namespace vorn::utils {

// Calls `onComplete` after `delay` ms on the one sleep timer of the application. A later call
// replaces a pending one, whose function then never runs, and restarts the count.
void Sleep(double delay, std::function<void()> onComplete = {});

}  // namespace vorn::utils
