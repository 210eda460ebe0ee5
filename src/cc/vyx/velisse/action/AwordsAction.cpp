/*
 * Credits a reward to the role's bag as soon as the reply is read, then builds one queue that
 * shows it: a sound, the reward chips in turn, and last the ability panel. The data changes do not
 * wait for the animation, so ending the action early costs the player nothing. The steps therefore
 * work from values captured while the queue is built, not from the live records.
 */
#include "cc/vyx/velisse/action/AwordsAction.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "vorn/display/Sprite.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/PropertyOper.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::action {

namespace {

using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::PropertyOper;
using vorn::utils::opers::TweenOper;

constexpr std::int32_t REWARD_FLAGS = Common::CURRENCY_FLAG | Common::AP_FLAG | Common::TIRED_FLAG |
                                      Common::ABILITY_FLAG | Common::CELL_FLAG;

platform::TweenVars to(const char* name, double value) {
  platform::TweenVars out;
  out.properties = {{name, value}};
  return out;
}

// The bar tweens in its share of 500 ms; a step of no length still ends.
void barStep(ChipSteps::Steps& steps, const std::shared_ptr<item::ExpBarItem>& bar, int target,
             int ms) {
  // The sound is queued before the movement, so it starts as the bar sets off, also when the bar
  // jumps without a tween.
  ChipSteps::sound(steps, ChipSteps::landSound());
  if (ms > 0)
    steps.push_back(std::make_shared<TweenOper>(bar, ms, to("percent", target)));
  else
    steps.push_back(std::make_shared<FunctionOper>([bar, target] { bar->setPercent(target); }));
}

}  // namespace

void AwordsAction::readDatas(int, const platform::Value& data) {
  auto reply = data.toJson();
  const data::Json* reward = data::Reply::find(reply, "reward");
  if (!reward || !reward->is_object()) return;
  reward_ = std::make_shared<data::RewardData>();
  reward_->parse(*reward);
  // An amount of 0 or less adds nothing.
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto slot = reward_->currencys()->getCurrency(type);
    if (slot && slot->value() < 0) slot->setValue(0);
  }
  // Without a role or a bag the reward is still shown, only not credited.
  const auto& role = data::UserData::getInstance()->role();
  if (role && role->bag()) {
    role->bag()->addCurrency(*reward_->currencys());
    role->bag()->addPropList(*reward_->props());
  }

  ChipSteps::Steps steps;
  ChipSteps::sound(steps, Common::getPath("media/renwu.mp3", 5));
  if (auto items = Common::getReward(reward_, 0, REWARD_FLAGS)) {
    int i = 0;
    for (const auto& chip : *items) {
      // A null chip is skipped before i is raised, so it adds no extra wait.
      if (!chip) continue;
      ChipSteps::placeMiddle(chip);
      // One queue: chip i waits 100 + 200 i ms from the end of the one before, so each later
      // chip stands longer apart.
      ChipSteps::wait(steps, 100 + 200 * i++);
      ChipSteps::popAndLand(steps, chip, chip->data());
    }
  }
  abilityPanel(steps);
  start(std::move(steps));
}

// Only the first record is animated, and only if its type is 1 to 7 and the girl of the current
// job has that ability.
void AwordsAction::abilityPanel(ChipSteps::Steps& steps) {
  const auto& records = reward_->exps()->list();
  if (records.empty() || !records.front()) return;
  const auto& role = data::UserData::getInstance()->role();
  if (!role || !role->girls() || !role->job()) return;
  auto girl = role->girls()->getGirl(role->job()->gfId());
  if (!girl) return;
  const auto& first = records.front();
  if (first->type() < 1 || first->type() > 7) return;
  auto ability = girl->ability()->getAbilityData(first->type());
  if (!ability) return;

  // Everything the steps show is fixed before the record is copied in.
  const int base = ability->ovalue();
  // The number of whole levels gained or, when negative, lost; the loop below runs the bar to its
  // end once for each.
  const int d = first->value() - ability->value();
  const int from = ability->percent();
  const int target = first->percent();

  auto panel = std::make_shared<vorn::display::Sprite>();
  // Hidden until its turn, since the chips of the reward play first in the same queue.
  panel->setVisible(false);
  auto chip = std::make_shared<item::IconStateItem>();
  chip->setX(80);
  if (auto path = Common::getAbilityTextPicPath(first->type())) chip->setType(*path);
  chip->setValue(std::to_string(base));
  panel->addChild(chip);
  auto bar = std::make_shared<item::ExpBarItem>(0xFD674F);
  bar->setX(220);
  bar->setY(10);
  bar->setPercent(from);
  panel->addChild(bar);
  std::shared_ptr<item::ExpItem> gain;
  // With no experience change there is no label and none of its steps.
  if (first->addExp() != 0) {
    gain = std::make_shared<item::ExpItem>();
    gain->setX(340);
    gain->setY(10);
    gain->setVisible(false);
    gain->setValue("Exp" + vorn::utils::getNumberToString(first->addExp(), 1));
    panel->addChild(gain);
  }
  // The panel is centred as a box of 550 by 60: on a stage 640 wide, x is 45. place() also sets
  // alpha to 0, which the fade-in step relies on.
  ChipSteps::place(panel, std::floor((ChipSteps::stageWidth() - 550) / 2.0),
                   std::floor((ChipSteps::stageHeight() - 60) / 2.0));

  steps.push_back(std::make_shared<FunctionOper>([panel] { panel->setVisible(true); }));
  steps.push_back(std::make_shared<TweenOper>(panel, 300, to("alpha", 1)));
  if (gain) {
    steps.push_back(std::make_shared<FunctionOper>([gain] { gain->setVisible(true); }));
    ChipSteps::wait(steps, 300);
    ChipSteps::remove(steps, gain);
  }
  int p = from;
  // Going from value 3 at 40 percent to value 5 at 30 percent gives d = 2. The bar fills from 40
  // to 100 in 300 ms and the chip shows base + 1; it restarts at 0, fills in 500 ms and the chip
  // shows base + 2. The step after the loop then fills it to 30 in 150 ms. A loss runs the other
  // way, emptying the bar and restarting it at 100.
  for (int k = 1; k <= std::abs(d); ++k) {
    bool up = d > 0;
    barStep(steps, bar, up ? 100 : 0, up ? 500 * (100 - p) / 100 : 500 * p / 100);
    int level = up ? base + k : base - k;
    steps.push_back(std::make_shared<FunctionOper>([bar, chip, up, level] {
      bar->setPercent(up ? 0 : 100);
      chip->setValue(std::to_string(level));
    }));
    p = up ? 0 : 100;
  }
  // A target of 0 needs no last movement, so the bar stays where the loop left it.
  if (target > 0) barStep(steps, bar, target, 500 * target / 100);
  ChipSteps::wait(steps, 1000);
  ChipSteps::remove(steps, panel);

  // Every record goes to the ability of its type, so the girl keeps step with the server.
  for (const auto& record : records) {
    if (!record || record->type() < 1 || record->type() > 7) continue;
    if (auto a = girl->ability()->getAbilityData(record->type())) record->copy(*a);
  }
}

// run() disposes before it calls the completion function, so reward() is already null there;
// whoever needs the reward must take it earlier.
void AwordsAction::dispose() {
  Action::dispose();
  reward_ = nullptr;
}

}  // namespace cc::vyx::velisse::action
