#include "platform/core/BackgroundTask.h"

#include <SDL2/SDL_thread.h>

#include <chrono>

namespace platform {

std::shared_ptr<BackgroundTask> BackgroundTask::start(Work work, Deliver deliver) {
  auto task = std::make_shared<BackgroundTask>(Token{}, std::move(deliver));
  task->result_ = std::async(std::launch::async, [work = std::move(work)] {
    work();
    // SDL keeps per-thread state (its error text) that only this thread can free.
    SDL_TLSCleanup();
  });
  task->hook_ = MainLoop::instance().addHook(MainLoop::Phase::Io, [task] { task->poll(); });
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
