/*
 * Values a piece of equipment as experience: up to level 1 its magic_price alone, above that also
 * nine tenths of its own exp plus the level's scaled total.
 */
#include <cmath>

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse {

using data::Reply;

std::int32_t Common::getEquipExp(const data::EquipData& equip) {
  const std::string id = std::to_string(equip.id());
  std::int32_t magicPrice = Reply::textToInt(getConfigValue("sys_equip", id, "magic_price"));
  if (equip.level() <= 1) return magicPrice;
  double rate = Reply::textToNumber(getConfigValue("sys_equip", id, "exp_rate"));
  if (std::isnan(rate)) rate = 0;
  std::int32_t totalExp =
      Reply::textToInt(getConfigValue("sys_equip_exp", std::to_string(equip.level()), "total_exp"));
  // Price 100, exp 50, total 200 and rate 0.5 give 100 + (50 + 100) * 0.9 = 235.
  return Reply::wrapInt(magicPrice + (equip.exp() + totalExp * rate) * 0.9);
}

}  // namespace cc::vyx::velisse
