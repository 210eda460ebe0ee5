/*
 * Layers four number fields on the person's parse, which runs first and fills name, tiredness and
 * equipment.
 */
#include "cc/vyx/velisse/data/PlayerData.h"

namespace cc::vyx::velisse::data {

void PlayerData::parse(const Json& data) {
  using Rule = Reply::Rule;
  NpcData::parse(data);
  Reply::read(data, "lv", lv_, Rule::True);
  Reply::read(data, "xp", xp_, Rule::True);
  Reply::read(data, "mxp", mxp_, Rule::True);
  Reply::read(data, "happyness", happyness_, Rule::True);
}

}  // namespace cc::vyx::velisse::data
