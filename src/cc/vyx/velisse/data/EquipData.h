#pragma once

#include "cc/vyx/velisse/data/AbilitysData.h"
#include "cc/vyx/velisse/data/PropData.h"

namespace cc::vyx::velisse::data {

// A piece of equipment: the abilities and percentage buffs it grants, its level and experience,
// and from its "sys_equip" row the slot it is worn in (0 not wearable, 1 to 4).
class EquipData : public PropData {
 public:
  EquipData() { type_ = EQUIP; }
  std::string className() const override { return "cc.vyx.velisse.data::EquipData"; }

  const AbilitysDataPtr& ability() const { return ability_; }
  const AbilitysDataPtr& abilityp() const { return abilityp_; }
  std::int32_t level() const { return level_; }
  void setLevel(std::int32_t level) { level_ = level; }
  std::int32_t exp() const { return exp_; }
  void setExp(std::int32_t exp) { exp_ = exp; }
  std::int32_t maxExp() const { return maxExp_; }
  void setMaxExp(std::int32_t maxExp) { maxExp_ = maxExp; }
  std::int32_t etype() const { return etype_; }
  std::int32_t special() const { return special_; }
  std::int32_t showType() const { return showType_; }

  void copy(ObjectBase& target) const override;
  void dispose() override;

 protected:
  void parseFields(const Json& data) override;
  void lookUpTable() override;

 private:
  void parseBuffs(const std::string& text);

  AbilitysDataPtr ability_ = std::make_shared<AbilitysData>();
  AbilitysDataPtr abilityp_ = std::make_shared<AbilitysData>();
  std::int32_t level_ = 0;
  std::int32_t exp_ = 0;
  std::int32_t maxExp_ = 0;
  std::int32_t etype_ = 0;
  std::int32_t special_ = 0;
  std::int32_t showType_ = 0;
};

using EquipDataPtr = std::shared_ptr<EquipData>;

}  // namespace cc::vyx::velisse::data
