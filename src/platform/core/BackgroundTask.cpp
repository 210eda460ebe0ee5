#include "platform/core/BackgroundTask.h"

#include <chrono>

#include "platform/core/WorkerPool.h"

namespace platform {

std::shared_ptr<BackgroundTask> BackgroundTask::start(Work work, Deliver deliver) {
  auto task = std::make_shared<BackgroundTask>(Token{}, std::move(deliver));
  auto& loop = MainLoop::instance();  // made before the pool, so the pool ends first
  auto outcome = std::make_shared<std::promise<void>>();
  task->result_ = outcome->get_future();
  WorkerPool::instance().run([work = std::move(work), outcome]() mutable {
    // What the work holds is let go before the main thread can see it done.
    try {
      work();
      work = nullptr;
      outcome->set_value();
    } catch (...) {
      work = nullptr;
      outcome->set_exception(std::current_exception());
    }
  });
  task->hook_ = loop.addHook(MainLoop::Phase::Io, [task] { task->poll(); });
  return task;
}

void BackgroundTask::poll() {
  if (result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  auto hold = shared_from_this();  // removing the hook drops its hold on us
  MainLoop::instance().removeHook(hook_);
  finished_ = true;
  result_.get();
  auto deliver = std::move(deliver_);
  deliver_ = nullptr;
  if (deliver) deliver();
}

}  // namespace platform
