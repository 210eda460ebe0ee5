/*
 * Turns a claim reply into a sequence of achievement presentations: each granted entry of `list`
 * becomes one HonorOper step, and a reply that yields no step ends the action at once through
 * dispose().
 */
#include "cc/vyx/velisse/action/HonorAction.h"

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/utils/HonorOper.h"
#include "platform/core/JsonObject.h"

namespace cc::vyx::velisse::action {

HonorAction::HonorAction(std::function<void()> fun) : Action(std::move(fun)) {}

void HonorAction::readDatas(int cmd, const platform::Value& data) {
  // Qualified because this override hides the readDatas of both bases; called first, so that a
  // reply which ends early below is still logged.
  RecordingAction<HonorAction>::readDatas(cmd, data);
  data_ = data;
  auto reply = data.toJson();
  const data::Json* list = data::Reply::get(reply, "list");
  if (!list || !list->is_array()) {
    dispose();
    return;
  }
  std::vector<vorn::utils::opers::OperPtr> steps;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (!it->is_object()) continue;
    const data::Json* state = data::Reply::get(*it, "state");
    if (!state || data::Reply::toInt(*state) != GRANTED) continue;
    steps.push_back(std::make_shared<utils::HonorOper>(
        platform::Value(std::make_shared<platform::JsonObject>(*it))));
  }
  if (steps.empty()) {
    dispose();
    return;
  }
  start(std::move(steps));
}

void HonorAction::dispose() {
  Action::dispose();
  data_ = {};
}

}  // namespace cc::vyx::velisse::action
