/*
 * Turns one event entry into a popup and plays it through an inner queue of steps. execute() looks
 * up the popup, places it small on the stage and builds the queue; run() then passes each frame's
 * time to that queue until it ends, and dispose() arms the popup's click. The popup is shared by
 * the oper and the queued steps.
 */
#include "cc/vyx/velisse/utils/NewsOper.h"

#include <cmath>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/news/AlertNews1Item.h"
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::utils {

namespace {

using vorn::utils::opers::OperPtr;

constexpr double START_SCALE = 0.1;
constexpr double TURNS = 3600;
constexpr int TARGET_W = 550;
constexpr int TARGET_H = 465;

// Rounds down for negative values too, where integer division would round toward zero: a stage 549
// wide less 550 is -1, which gives -1 and not 0.
int floorHalf(int value) {
  return static_cast<int>(std::floor(value / 2.0));
}

}  // namespace

NewsOper::NewsOper(const platform::Value& data) : data_(data) {}

// Follows the entry's id to the news_id of its sys_event row, then to the sys_news row, whose type
// picks the popup class. An id that is an object or array, or a lookup that finds nothing, gives
// null.
item::AlertNewsItemPtr NewsOper::popupFor(const platform::Value& entry) {
  auto json = entry.toJson();
  const data::Json* id = data::Reply::get(json, "id");
  if (!id || id->is_object() || id->is_array()) return nullptr;
  auto newsId = Common::getConfigValue("sys_event", data::Reply::toText(*id), "news_id");
  auto row = newsId.empty() ? nullptr : Common::getConfigObject("sys_news", newsId);
  if (!row) return nullptr;
  switch (data::Reply::textToInt(row->get("type").toString())) {
    case 1:
      return std::make_shared<item::AlertNews2Item>(row);
    case 2: {
      // The role or its job may be absent; the popup is then built with a null contest.
      const auto& role = data::UserData::getInstance()->role();
      auto contest = role && role->job() ? role->job()->contest() : nullptr;
      return std::make_shared<item::AlertNews1Item>(row, contest);
    }
    case 3:
      return std::make_shared<item::AlertNews3Item>(row);
    default:
      return nullptr;
  }
}

void NewsOper::execute() {
  Oper::execute();
  popup_ = popupFor(data_);
  if (!popup_) {
    result();
    return;
  }
  // The steps capture this shared pointer and not the oper, so they keep the popup alive by
  // themselves.
  auto popup = popup_;
  popup->setScaleX(START_SCALE);
  popup->setScaleY(START_SCALE);
  Navigator::pop(popup, true, "center");

  // The end position centres the full-size popup: on a stage 1000 wide, x is (1000 - 550) / 2 =
  // 225.
  platform::TweenVars spin;
  spin.properties = {{"x", floorHalf(action::ChipSteps::stageWidth() - TARGET_W)},
                     {"y", floorHalf(action::ChipSteps::stageHeight() - TARGET_H)},
                     {"scaleX", 1},
                     {"scaleY", 1},
                     {"rotation", TURNS}};
  std::vector<OperPtr> steps;
  steps.push_back(
      std::make_shared<vorn::utils::opers::SoundOper>(Common::getPath("media/renwu.mp3", 5)));
  steps.push_back(
      std::make_shared<vorn::utils::opers::FunctionOper>([popup] { popup->setVisible(true); }));
  steps.push_back(std::make_shared<vorn::utils::opers::TweenOper>(popup, SPIN_MS, spin));
  steps.push_back(std::make_shared<vorn::utils::opers::DelayOper>(HOLD_MS));
  auto entry = data_.toJson();
  const data::Json* reward = data::Reply::get(entry, "reward");
  // A reward that is missing or not an object adds no step, so the queue ends after the hold.
  if (reward && reward->is_object()) {
    auto data = data_;
    steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>(
        [data] { std::make_shared<action::AwordsAction>()->readDatas(0, data); }));
  }
  auto inner = std::make_shared<vorn::utils::opers::Queue>(std::move(steps));
  setQueue(inner);
  inner->execute();
}

void NewsOper::run(int interval) {
  auto inner = queue();
  // There is no inner queue when execute() found no popup, so it is tested before use.
  if (step() != RUN || !inner) return;
  if (inner->step() == END) {
    result();
    return;
  }
  inner->run(interval);
}

void NewsOper::dispose() {
  Oper::dispose();
  // The popup is null when nothing was shown.
  if (popup_) popup_->setClick();
}

}  // namespace cc::vyx::velisse::utils
