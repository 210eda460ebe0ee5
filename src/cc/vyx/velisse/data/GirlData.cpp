/*
 * Keeps a girl's worn pieces, abilities and date places in step with replies. Abilities are parsed
 * into one lasting object, while date places are swapped for new records.
 */
#include "cc/vyx/velisse/data/GirlData.h"

namespace cc::vyx::velisse::data {

void GirlData::replace(const PropData& old, EquipDataPtr piece) {
  for (auto& worn : equips_) {
    if (worn->oid() != old.oid()) continue;
    worn = std::move(piece);
    // Stops here because `piece` has been moved from; a second match would get null.
    return;
  }
}

void GirlData::putOn(EquipDataPtr piece) {
  if (piece) equips_.push_back(std::move(piece));
}

void GirlData::parseAbility(const Json& reply) {
  if (const Json* ability = Reply::get(reply, "gf_ability")) ability_->parse(*ability);
}

void GirlData::parse(const Json& data) {
  NpcData::parse(data);
  // Read after the person's keys, so `gf_id` decides the id.
  Reply::read(data, "gf_id", id_, Reply::Rule::Present);
  if (const Json* ability = Reply::get(data, "ability")) ability_->parse(*ability);
  if (const Json* dateList = Reply::get(data, "date_list", Reply::Rule::True))
    parseDates(*dateList);
}

void GirlData::parseDates(const Json& dateList) {
  const Json* levels = Reply::find(dateList, "date_level");
  // Leaving before the list is created keeps dates() without a value.
  if (!levels || !levels->is_array() || levels->empty()) return;
  if (!dates_) dates_.emplace();
  for (std::size_t i = 0; i < levels->size(); ++i) {
    auto place = std::make_shared<DateData>();
    place->parse((*levels)[i]);
    // Places are matched by position: with five held and three in the reply, the first three are
    // replaced and the last two stay.
    if (i < dates_->size())
      (*dates_)[i] = std::move(place);
    else
      dates_->push_back(std::move(place));
  }
}

}  // namespace cc::vyx::velisse::data
