/*
 * Charges a price to the role's bag and shows it as chips. readDatas() takes the price from a
 * config row; spend() is static and is given the action to start, so that EditNameAction can
 * charge its own price the same way.
 */
#include "cc/vyx/velisse/action/VipAction.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::action {

void VipAction::readDatas(int, const platform::Value&) {
  auto row = Common::getConfigObject("sys_vip", "1");
  spend(*this, row ? Common::getNeedData(row) : nullptr);
}

void VipAction::spend(Action& action, const data::NeedDataPtr& price) {
  if (!price) return;
  // A price cell of 0 or less is no price: it neither pays nor shows.
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto slot = price->currencys()->getCurrency(type);
    // Written into the shared price object, so the bag and the chips below see the same amounts:
    // -5 becomes 0 for both.
    if (slot && slot->value() < 0) slot->setValue(0);
  }
  const auto& role = data::UserData::getInstance()->role();
  if (role && role->bag()) role->bag()->delCurrency(*price->currencys());
  auto chips = Common::getNeed(price);
  if (!chips) return;
  auto group = ChipSteps::bundleSpend(*chips);
  if (!group) return;
  action.start({group});
}

}  // namespace cc::vyx::velisse::action
