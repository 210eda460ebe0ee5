#pragma once

#include <functional>
#include <future>
#include <memory>

#include "platform/core/MainLoop.h"

namespace platform {

// Work done on a worker thread whose outcome is handed back on the main thread, in a later
// frame's Io phase and never inside start(). The work runs on a WorkerPool thread. The loop's
// hook holds the task until the work is done, so a dropped handle still ends cleanly.
class BackgroundTask : public std::enable_shared_from_this<BackgroundTask> {
 public:
  using Work = std::function<void()>;
  using Deliver = std::function<void()>;

  // `work` runs on the worker; `deliver` runs afterwards on the main thread unless cancelled.
  // Whatever the two share is the caller's to hold (usually a shared_ptr captured by both).
  static std::shared_ptr<BackgroundTask> start(Work work, Deliver deliver);

  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // `deliver` will not run; the worker still finishes on its own.
  void cancel() { deliver_ = nullptr; }
  bool finished() const { return finished_; }

 private:
  struct Token {};

 public:
  BackgroundTask(Token, Deliver deliver) : deliver_(std::move(deliver)) {}

 private:
  void poll();

  Deliver deliver_;
  std::future<void> result_;
  MainLoop::HookId hook_ = 0;
  bool finished_ = false;
};

using BackgroundTaskPtr = std::shared_ptr<BackgroundTask>;

}  // namespace platform
