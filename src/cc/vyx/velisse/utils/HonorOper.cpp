/*
 * Builds the whole sequence for one achievement up front and then drives it as an inner queue.
 * execute() reads the entry's JSON, collects the steps in playing order (story, band, optional
 * reward tip, news) and sets them as the queue. run() starts that queue, forwards each frame to it
 * and ends this operation once it has ended. The band and the tip exist from execute() on but stay
 * hidden until their own steps show them.
 */
#include "cc/vyx/velisse/utils/HonorOper.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/utils/HonorStoryOper.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "platform/core/JsonObject.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::utils {

namespace {

using vorn::utils::opers::OperPtr;

// The achievement story of this sequence.
constexpr std::int32_t STORY_TYPE = 2;

// Builds the entrance tween; the values passed are its start values: the given position, half size
// and an alpha of 0.2.
OperPtr fromTween(const platform::DisplayObjectPtr& target, int ms, double x, double y) {
  platform::TweenVars from;
  from.properties = {{"x", x},
                     {"y", y},
                     {"scaleX", HonorOper::START_SCALE},
                     {"scaleY", HonorOper::START_SCALE},
                     {"alpha", HonorOper::START_ALPHA}};
  return std::make_shared<vorn::utils::opers::TweenOper>(target, ms, from, false, 0, false, "from");
}

OperPtr show(const platform::DisplayObjectPtr& target) {
  // The step holds its target weakly, so a target that is gone by then is skipped.
  std::weak_ptr<platform::DisplayObject> weak = target;
  return std::make_shared<vorn::utils::opers::FunctionOper>([weak] {
    if (auto t = weak.lock()) t->setVisible(true);
  });
}

}  // namespace

HonorOper::HonorOper(platform::Value data) : data_(std::move(data)) {}

std::string HonorOper::noticeText(std::int32_t id) {
  auto text = Common::getConfigValue("ui", "HONOR_FINISH", "value");
  auto name = "\"" + Common::getConfigValue("sys_achievement", std::to_string(id), "name") + "\"";
  auto at = text.find("{name}");
  // The 6 is the length of "{name}". Only the first placeholder is replaced: "Done: {name}" and
  // the name Hero give Done: "Hero". A text without the placeholder is returned unchanged.
  if (at != std::string::npos) text.replace(at, 6, name);
  return text;
}

void HonorOper::execute() {
  Oper::execute();
  auto entry = data_.toJson();
  const data::Json* idField = data::Reply::get(entry, "id");
  // An entry without an id is played as id 0.
  std::int32_t id = idField ? data::Reply::toInt(*idField) : 0;
  std::vector<OperPtr> steps;
  steps.push_back(std::make_shared<HonorStoryOper>(STORY_TYPE, id));
  addBand(steps, id);
  const data::Json* reward = data::Reply::get(entry, "reward");
  // The tip is made only for a reward that is a JSON object; otherwise the news follows the band
  // directly.
  if (reward && reward->is_object()) addTip(steps);
  addNews(steps, entry);
  setQueue(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
}

void HonorOper::addBand(std::vector<OperPtr>& steps, std::int32_t id) {
  band_ = item::NoticeItem::show(noticeText(id), Common::getConfigValue("ui", "TIP", "value"));
  Navigator::notice(band_);
  // Hidden at once, because the story step plays before the band's turn.
  band_->setVisible(false);
  double w = action::ChipSteps::stageWidth();
  steps.push_back(show(band_));
  // The x centres a band of stage width at its start scale: on a stage 800 wide, (800 - 400) / 2 =
  // 200.
  steps.push_back(fromTween(band_, BAND_MS, (w - START_SCALE * w) / 2, BAND_START_Y));
  steps.push_back(std::make_shared<vorn::utils::opers::DelayOper>(HOLD_MS));
}

void HonorOper::addTip(std::vector<OperPtr>& steps) {
  tip_ = std::make_shared<item::AlertHonorRewardTip>(data_);
  // Placing the tip lays it out and pays the reward.
  Navigator::pop(tip_, true, vorn::ui::AlignMode::CENTER);
  // Hidden again after placing, until the show step below makes it visible.
  tip_->setVisible(false);
  double w = action::ChipSteps::stageWidth();
  double h = action::ChipSteps::stageHeight();
  steps.push_back(
      std::make_shared<vorn::utils::opers::SoundOper>(Common::getPath("media/renwu.mp3", 5)));
  steps.push_back(show(tip_));
  // Centres the tip at half size: a tip 300 wide on a stage 800 wide starts at (800 - 150) / 2 =
  // 325. The size must be read after the placing above, which lays the tip out.
  steps.push_back(fromTween(tip_, TIP_MS, (w - START_SCALE * tip_->width()) / 2,
                            (h - START_SCALE * tip_->height()) / 2));
  steps.push_back(std::make_shared<vorn::utils::opers::DelayOper>(HOLD_MS));
}

void HonorOper::addNews(std::vector<OperPtr>& steps, const data::Json& entry) {
  const data::Json* events = data::Reply::get(entry, "event_list");
  // Without an event list the sequence simply ends after the earlier steps. Elements of the list
  // that are not objects are skipped.
  if (!events || !events->is_array()) return;
  for (auto it = events->rbegin(); it != events->rend(); ++it)
    if (it->is_object())
      steps.push_back(
          std::make_shared<NewsOper>(platform::Value(std::make_shared<platform::JsonObject>(*it))));
}

void HonorOper::run(int interval) {
  auto inner = queue();
  // Does nothing before execute() has set the queue or once this operation has left RUN.
  if (step() != RUN || !inner) return;
  if (!started_) {
    started_ = true;
    inner->execute();
    return;
  }
  // Checked before stepping, so an ended queue is not run again.
  if (inner->step() == END) {
    result();
    return;
  }
  inner->run(interval);
}

void HonorOper::dispose() {
  Oper::dispose();
  // Only the references are dropped here; these lines do not take the band or the tip off the
  // screen.
  band_ = nullptr;
  tip_ = nullptr;
}

}  // namespace cc::vyx::velisse::utils
