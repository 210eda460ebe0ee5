/*
 * Books the gold cost and the cash gain in the purse when the reply is read, then queues the spend
 * chip ahead of the gain chip.
 */
#include "cc/vyx/velisse/action/BuyCashAction.h"

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/action/Purse.h"

namespace cc::vyx::velisse::action {

void BuyCashAction::readDatas(int cmd, const platform::Value& data) {
  RecordingAction<BuyCashAction>::readDatas(cmd, data);
  auto reply = data.toJson();
  int cost = Purse::amount(reply, "cost_gold");
  int cash = Purse::amount(reply, "add_cash");
  ChipSteps::Steps steps;
  if (cost > 0) {
    Purse::change(2, -cost);
    ChipSteps::goldSpend(steps, cost);
  }
  if (cash > 0) {
    Purse::change(1, cash);
    ChipSteps::singleGain(steps, "ui/icon/c_1.png", cash, {"tween_cash", ChipSteps::cashX()});
  }
  // If neither amount is above 0 the list is empty and start() does nothing.
  start(std::move(steps));
}

}  // namespace cc::vyx::velisse::action
