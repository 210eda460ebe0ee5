#include "cc/vyx/velisse/action/EditNameAction.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/VipAction.h"

namespace cc::vyx::velisse::action {

void EditNameAction::readDatas(int, const platform::Value&) {
  VipAction::spend(*this, nameCost());
}

data::NeedDataPtr EditNameAction::parseCost(std::string_view cell) {
  if (cell.empty() || cell == "0") return nullptr;
  auto price = std::make_shared<data::NeedData>();
  // The shell's currency list reader: the first pair of a currency wins, other types drop out.
  auto cost = Common::getCurrencys(cell);
  for (std::int32_t type = 1; type <= 5; ++type)
    price->currencys()->getCurrency(type)->setValue(cost->getCurrency(type)->value());
  return price;
}

data::NeedDataPtr EditNameAction::nameCost() {
  return parseCost(Common::getConfigValue("sys_role", "1", "change_name_cost"));
}

}  // namespace cc::vyx::velisse::action
