/*
 * Plays a queue of steps on the frame pump and owns each running action through one static list.
 * execute() enters both, run() advances the queue until its step is END, and release() gives the
 * list's ownership back to the caller. The completion function is called only on that natural end,
 * not after a dispose() from outside.
 */
#include "cc/vyx/velisse/action/Action.h"

#include <algorithm>
#include <vector>

#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::action {

namespace {

std::vector<std::shared_ptr<Action>>& running() {
  static std::vector<std::shared_ptr<Action>> actions;
  return actions;
}

}  // namespace

Action::Action(std::function<void()> fun) : fun_(std::move(fun)) {}

Action::~Action() {
  if (queue_) queue_->dispose();
}

void Action::execute() {
  if (!queue_) return;
  auto self = weak_from_this().lock();
  if (!self) return;
  auto& list = running();
  // A second execute() must not list the action twice, because release() erases one entry and the
  // other would keep it alive.
  if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  queue_->execute();
  vorn::utils::ThreadManager::add(self);
}

void Action::run(int interval) {
  if (!queue_) return;
  if (queue_->step() == vorn::utils::opers::Oper::END) {
    // Keeps this alive through the completion function, which may start another action.
    auto keep = release();
    if (keep) vorn::utils::ThreadManager::remove(keep);
    // Taken out before dispose(), which clears fun_.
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
  if (auto keep = release()) vorn::utils::ThreadManager::remove(keep);
}

std::shared_ptr<Action> Action::release() {
  auto& list = running();
  auto at =
      std::find_if(list.begin(), list.end(), [this](const auto& a) { return a.get() == this; });
  if (at == list.end()) return nullptr;
  auto keep = std::move(*at);
  list.erase(at);
  return keep;
}

void Action::disposeAll() {
  // The list is emptied first because dispose() calls release(), which would otherwise erase from
  // the vector being looped over.
  auto actions = std::move(running());
  running().clear();
  for (const auto& action : actions) action->dispose();
}

std::size_t Action::runningCount() {
  return running().size();
}

void Action::start(std::vector<vorn::utils::opers::OperPtr> steps) {
  if (steps.empty()) return;
  setQueue(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
  execute();
}

}  // namespace cc::vyx::velisse::action
