/*
 * Fills a person from a reply and finds worn equipment by the piece's own etype, not by its
 * position in the list.
 */
#include "cc/vyx/velisse/data/NpcData.h"

namespace cc::vyx::velisse::data {

EquipDataPtr NpcData::getEquip(std::int32_t type) const {
  for (const auto& piece : equips_)
    if (piece->etype() == type) return piece;
  return nullptr;
}

void NpcData::parse(const Json& data) {
  GameData::parse(data);
  Reply::read(data, "gf_name", name_, Reply::Rule::True);
  Reply::read(data, "tired_point", tiredPoint_, Reply::Rule::Present);
  if (const Json* list = Reply::get(data, "equip")) parseEquips(*list);
}

void NpcData::parseEquips(const Json& list) {
  if (!list.is_array()) return;
  // The index matters: with A and B worn, a list of null and X keeps A and replaces B.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    if (entry.is_null()) continue;
    // The cast gives null for items and materials, as getPropData() does for unknown teams.
    auto piece = std::dynamic_pointer_cast<EquipData>(PropData::getPropData(entry));
    if (!piece) continue;
    piece->parse(entry);
    if (i < equips_.size())
      equips_[i] = std::move(piece);
    else
      equips_.push_back(std::move(piece));
  }
}

}  // namespace cc::vyx::velisse::data
