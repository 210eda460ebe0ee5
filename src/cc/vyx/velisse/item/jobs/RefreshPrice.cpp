/*
 * Looks up the config row matching a category's type and level and turns its currency cell into a
 * cost bundle, or null when nothing positive comes out.
 */
#include "cc/vyx/velisse/item/jobs/RefreshPrice.h"

#include <string>

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::item {

data::NeedDataPtr RefreshPrice::of(const data::JobData* category) {
  if (!category) return nullptr;
  auto row = Common::getConfigKey("sys_job_up", "type", std::to_string(category->type()), "level",
                                  std::to_string(category->value()));
  if (!row) return nullptr;
  std::string cell = Common::cellText(*row, "refresh_currency");
  if (cell.empty()) return nullptr;
  // Types outside 1 to 5 are left out by the reader itself.
  auto currencies = Common::getCurrencys(cell);
  auto price = std::make_shared<data::NeedData>();
  // Tells an empty bundle from a filled one: amounts of 0 and 50 give a bundle holding just the
  // 50, while 0 and -5 give null.
  bool any = false;
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto amount = currencies->getCurrency(type)->value();
    if (amount <= 0) continue;
    price->currencys()->getCurrency(type)->setValue(amount);
    any = true;
  }
  return any ? price : nullptr;
}

}  // namespace cc::vyx::velisse::item
