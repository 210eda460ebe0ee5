/*
 * Builds a job story action and starts it with a WorkStoryOper as its single step.
 */
#include "cc/vyx/velisse/action/WorkStoryAction.h"

#include <utility>
#include <vector>

#include "cc/vyx/velisse/utils/WorkStoryOper.h"

namespace cc::vyx::velisse::action {

WorkStoryAction::WorkStoryAction(std::int32_t type, std::string id, std::function<void()> fun)
    : Action(std::move(fun)), type_(type), id_(std::move(id)) {}

std::shared_ptr<WorkStoryAction> WorkStoryAction::create(std::int32_t type, std::string id,
                                                         std::function<void()> fun) {
  // Started only after make_shared has returned, because no shared_ptr owns the object while its
  // constructor is still running.
  auto action = std::make_shared<WorkStoryAction>(type, std::move(id), std::move(fun));
  action->start({std::make_shared<utils::WorkStoryOper>(action->type_, action->id_)});
  return action;
}

}  // namespace cc::vyx::velisse::action
