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

  // The person's keys, then `gf_id` as the id, `ability` and `date_list`.
  void parse(const Json& data) override;

 private:
  void parseDates(const Json& dateList);

  AbilitysDataPtr ability_ = std::make_shared<AbilitysData>();
  std::optional<Dates> dates_;
};

using GirlDataPtr = std::shared_ptr<GirlData>;

}  // namespace cc::vyx::velisse::data
