/*
 * Points the player's story data at the achievement, opens the story through a Navigator flow and
 * then watches the popup that this opened. The popup is held weakly and compared with the open
 * alert on each run.
 */
#include "cc/vyx/velisse/utils/HonorStoryOper.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::utils {

HonorStoryOper::HonorStoryOper(std::int32_t type, std::int32_t id) : type_(type), id_(id) {}

void HonorStoryOper::execute() {
  Oper::execute();
  auto navigator = Navigator::getInstance();
  // popup_ stays empty on this path, so the first run ends the operation.
  if (!navigator->alert()) return;
  if (const auto& role = data::UserData::getInstance()->role()) {
    role->honors()->story()->setType(type_);
    role->honors()->story()->setOid(
        Common::getConfigValue("sys_achievement", std::to_string(id_), "start_plot"));
  }
  Navigator::flow(Navigator::GAME_HONOR_STORY);
  // The cast gives null when the flow left some other popup open; run() then ends without stepping
  // back.
  popup_ = std::dynamic_pointer_cast<item::AlertHonorStoryItem>(navigator->alert());
}

void HonorStoryOper::run(int) {
  if (step() != RUN) return;
  auto popup = popup_.lock();
  if (!popup || Navigator::getInstance()->alert() != popup) {
    result();
    return;
  }
  if (!popup->finished()) return;
  Navigator::flow(Navigator::CMD_BACK);
  result();
}

}  // namespace cc::vyx::velisse::utils
