#pragma once

#include <optional>
#include <vector>

#include "cc/vyx/velisse/data/AbilitysData.h"
#include "cc/vyx/velisse/data/DateData.h"
#include "cc/vyx/velisse/data/NpcData.h"

namespace cc::vyx::velisse::data {

// A girlfriend: a person with her seven abilities and the places of her date list.
class GirlData : public NpcData {
 public:
  using Dates = std::vector<DateDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::GirlData"; }

  const AbilitysDataPtr& ability() const { return ability_; }
  // Nothing until a reply brings a date list that is not empty.
  const std::optional<Dates>& dates() const { return dates_; }

  // Puts `piece` where the first worn piece with `old`'s slot index is; nothing when none is.
  void replace(const PropData& old, EquipDataPtr piece);
  // Wears `piece` in a slot she has nothing in: it joins her worn pieces.
  void putOn(EquipDataPtr piece);

  // An equipment reply's `gf_ability` (her levels with what she wears) into her abilities; a
  // reply without it, or with something else in its place, changes nothing. The rest of such a
  // reply describes the piece, never her.
  void parseAbility(const Json& reply);

  // The person's keys, then `gf_id` as the id, `ability` and `date_list`.
  void parse(const Json& data) override;

 private:
  void parseDates(const Json& dateList);

  AbilitysDataPtr ability_ = std::make_shared<AbilitysData>();
  std::optional<Dates> dates_;
};

using GirlDataPtr = std::shared_ptr<GirlData>;

}  // namespace cc::vyx::velisse::data
