/*
 * Reads whole amounts from a reply and books signed changes in the current role's bag, doing
 * nothing without a role, a bag or such a currency.
 */
#include "cc/vyx/velisse/action/Purse.h"

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::action {

int Purse::amount(const data::Json& reply, std::string_view key) {
  const data::Json* value = data::Reply::find(reply, key);
  return value ? data::Reply::toInt(*value) : 0;
}

void Purse::change(std::int32_t type, int delta) {
  const auto& role = data::UserData::getInstance()->role();
  if (!role || !role->bag()) return;
  data::CurrencysData bundle;
  auto slot = bundle.getCurrency(type);
  if (!slot) return;
  if (delta >= 0) {
    slot->setValue(delta);
    role->bag()->addCurrency(bundle);
  } else {
    // The sign picks the call, so the bundle carries a magnitude: -30 becomes delCurrency with 30.
    slot->setValue(-delta);
    role->bag()->delCurrency(bundle);
  }
}

}  // namespace cc::vyx::velisse::action
