#include "cc/vyx/velisse/action/WorkStoryAction.h"

#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::action {

namespace {

std::vector<WorkStoryAction::Story>& log() {
  static std::vector<WorkStoryAction::Story> entries;
  return entries;
}

}  // namespace

WorkStoryAction::WorkStoryAction(Private, int type, std::string id, std::function<void()> fun)
    : type_(type), id_(std::move(id)), fun_(std::move(fun)) {}

std::shared_ptr<WorkStoryAction> WorkStoryAction::create(int type, std::string id,
                                                         std::function<void()> fun) {
  auto action = std::make_shared<WorkStoryAction>(Private{}, type, std::move(id), std::move(fun));
  log().push_back({action->type_, action->id_});
  action->self_ = action;
  vorn::utils::ThreadManager::add(action);
  return action;
}

void WorkStoryAction::run(int) {
  if (ended_) return;
  auto keep = shared_from_this();
  auto fun = std::move(fun_);
  dispose();
  if (fun) fun();
}

void WorkStoryAction::dispose() {
  if (ended_) return;
  ended_ = true;
  fun_ = nullptr;
  auto keep = std::move(self_);
  if (keep) vorn::utils::ThreadManager::remove(keep);
}

const std::vector<WorkStoryAction::Story>& WorkStoryAction::started() {
  return log();
}

void WorkStoryAction::clearStarted() {
  log().clear();
}

}  // namespace cc::vyx::velisse::action
