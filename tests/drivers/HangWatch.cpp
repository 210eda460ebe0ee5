/*
 * A background thread compares the time of the last beat with the limit every half second, so a
 * beat costs the main loop one atomic store.
 */
#include "HangWatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HangWatch::HangWatch(std::chrono::milliseconds limit, int exitCode,
                     std::function<std::string()> report)
    : limit_(limit),
      exitCode_(exitCode),
      report_(std::move(report)),
      thread_([this] { watch(); }) {}

HangWatch::~HangWatch() {
  {
    // Set under the lock, so the thread cannot test `ending_` and then miss the wake-up.
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HangWatch::beat() {
  lastBeat_.store(nowMs());
}

void HangWatch::watch() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!wake_.wait_for(hold, std::chrono::milliseconds(500), [this] { return ending_; })) {
    std::int64_t last = lastBeat_.load();
    if (last == 0 || nowMs() - last <= limit_.count()) continue;
    std::string text = report_ ? report_() : std::string();
    std::fprintf(stderr, "%s", text.c_str());
    // `_Exit` runs no destructors or exit handlers, so the report is flushed first.
    std::fflush(stderr);
    std::_Exit(exitCode_);
  }
}
