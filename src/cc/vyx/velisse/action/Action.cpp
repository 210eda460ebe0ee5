#include "cc/vyx/velisse/action/Action.h"

#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::action {

Action::Action(std::function<void()> fun) : fun_(std::move(fun)) {}

Action::~Action() {
  if (queue_) queue_->dispose();
}

void Action::execute() {
  if (!queue_) return;
  auto self = weak_from_this().lock();
  if (!self) return;
  self_ = self;
  queue_->execute();
  vorn::utils::ThreadManager::add(self);
}

void Action::run(int interval) {
  if (!queue_) return;
  if (queue_->step() == vorn::utils::opers::Oper::END) {
    // Keeps this alive through the completion function, which may start another action.
    auto keep = std::move(self_);
    if (keep) vorn::utils::ThreadManager::remove(keep);
    auto fun = std::move(fun_);
    dispose();
    if (fun) fun();
    return;
  }
  queue_->run(interval);
}

void Action::readDatas(int, const platform::Value&) {}

void Action::dispose() {
  auto queue = std::move(queue_);
  if (queue) queue->dispose();
  fun_ = nullptr;
  // Disposed from outside while running: leave the pump too (held until this call returns).
  if (auto keep = std::move(self_)) vorn::utils::ThreadManager::remove(keep);
}

void Action::start(std::vector<vorn::utils::opers::OperPtr> steps) {
  if (steps.empty()) return;
  setQueue(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
  execute();
}

}  // namespace cc::vyx::velisse::action
