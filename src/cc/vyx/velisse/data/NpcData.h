#pragma once

#include <vector>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GameData.h"
#include "cc/vyx/velisse/data/TimerData.h"

namespace cc::vyx::velisse::data {

// A person of the game: name, tiredness and the equipment worn, one piece per slot 1 to 4.
class NpcData : public GameData {
 public:
  using Equips = std::vector<EquipDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::NpcData"; }

  // The first worn piece of that slot; null when no piece is worn there.
  EquipDataPtr getEquip(std::int32_t type) const;
  std::int32_t tiredPoint() const { return tiredPoint_; }
  void setTiredPoint(std::int32_t tiredPoint) { tiredPoint_ = tiredPoint; }
  const Equips& equips() const { return equips_; }
  // A date cooldown in milliseconds: setting restarts it, reading gives what remains.
  std::int32_t dateCd() const { return dateCd_->time(); }
  void setDateCd(std::int32_t ms) { dateCd_->setTime(ms); }

  // Base keys, `gf_name` as the name, `tired_point`, and `equip` whose pieces replace the worn
  // ones place by place (entries that are not equipment are skipped).
  void parse(const Json& data) override;

 protected:
  Equips equips_;

 private:
  void parseEquips(const Json& list);

  std::int32_t tiredPoint_ = 0;
  TimerDataPtr dateCd_ = std::make_shared<TimerData>();
};

using NpcDataPtr = std::shared_ptr<NpcData>;

}  // namespace cc::vyx::velisse::data
