/*
 * Builds one sequence for a finished task: first a single group with the reward chips of the
 * role's current task, then the news steps made from the reply's `event_list`. readDatas() gathers
 * both in one vector and starts it, even when nothing was added. The maker chosen at construction
 * decides what an entry shows.
 */
#include "cc/vyx/velisse/action/TaskAction.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "platform/core/JsonObject.h"

namespace cc::vyx::velisse::action {

namespace {

// Chips for currencies, energies, tiredness and ability experience, then a cell per good.
constexpr std::int32_t TASK_FLAGS = Common::CURRENCY_FLAG | Common::AP_FLAG | Common::TIRED_FLAG |
                                    Common::EXP_FLAG | Common::ABILITY_FLAG | Common::CELL_FLAG;

}  // namespace

// An empty maker falls back to eventNews(), so addNews() can call news_ without checking it.
TaskAction::TaskAction(std::function<void()> fun, NewsMaker news)
    : Action(std::move(fun)), news_(news ? std::move(news) : NewsMaker(&TaskAction::eventNews)) {}

void TaskAction::readDatas(int, const platform::Value& data) {
  data_ = data;
  std::vector<vorn::utils::opers::OperPtr> steps;
  const auto& role = data::UserData::getInstance()->role();
  data::TaskDataPtr task = role && role->tasks() ? role->tasks()->task() : nullptr;
  if (task) {
    if (auto chips = Common::getReward(task->reward(), 0, TASK_FLAGS)) {
      if (auto group = ChipSteps::gainsSideBySide(*chips)) steps.push_back(std::move(group));
    }
  }
  // Added after the chip group, since the order in the vector is the order of play.
  addNews(steps);
  start(std::move(steps));
}

void TaskAction::addNews(std::vector<vorn::utils::opers::OperPtr>& steps) const {
  // `events` points into this local copy, which has to live until the loop ends.
  auto reply = data_.toJson();
  const data::Json* events = data::Reply::find(reply, "event_list");
  if (!events || !events->is_array()) return;
  for (auto entry = events->rbegin(); entry != events->rend(); ++entry) {
    if (!entry->is_object()) continue;
    if (auto news = news_(platform::Value(std::make_shared<platform::JsonObject>(*entry))))
      steps.push_back(std::move(news));
  }
}

vorn::utils::opers::OperPtr TaskAction::eventNews(const platform::Value& entry) {
  return std::make_shared<utils::NewsOper>(entry);
}

void TaskAction::dispose() {
  Action::dispose();
  data_ = {};
}

}  // namespace cc::vyx::velisse::action
