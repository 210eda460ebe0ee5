/*
 * Takes the gold from the purse at once and then plays the spend chip; an amount of 0 or less
 * changes and starts nothing.
 */
#include "cc/vyx/velisse/action/BuyDateAction.h"

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/action/Purse.h"

namespace cc::vyx::velisse::action {

void BuyDateAction::readDatas(int, const platform::Value& data) {
  int gold = Purse::amount(data.toJson(), "gold");
  if (gold <= 0) return;
  Purse::change(2, -gold);
  ChipSteps::Steps steps;
  ChipSteps::goldSpend(steps, gold);
  start(std::move(steps));
}

}  // namespace cc::vyx::velisse::action
