#pragma once

#include <vector>

#include "cc/vyx/velisse/data/AbilityData.h"

namespace cc::vyx::velisse::data {

// The seven abilities, one slot per type. Slots are found by their place, not by the type
// they hold, so an initialized slot (type 0) is still the slot of its type.
class AbilitysData : public ObjectBase {
 public:
  AbilitysData();
  std::string className() const override { return "cc.vyx.velisse.data::AbilitysData"; }

  // The slot of type 1 to 7; null for any other type.
  AbilityDataPtr getAbilityData(std::int32_t type) const;
  // A new list of the seven slots in type order.
  std::vector<AbilityDataPtr> getAbilitys() const;
  // Sets the slot's type and level; types outside 1 to 7 are ignored.
  void setAbility(std::int32_t type, std::int32_t value);

  const AbilityDataPtr& singing() const { return slots_[0]; }
  const AbilityDataPtr& acting() const { return slots_[1]; }
  const AbilityDataPtr& charm() const { return slots_[2]; }
  const AbilityDataPtr& wisdom() const { return slots_[3]; }
  const AbilityDataPtr& confidence() const { return slots_[4]; }
  const AbilityDataPtr& fame() const { return slots_[5]; }
  const AbilityDataPtr& close() const { return slots_[6]; }
  void setCharm(AbilityDataPtr v) { replace(3, std::move(v)); }
  void setWisdom(AbilityDataPtr v) { replace(4, std::move(v)); }
  void setConfidence(AbilityDataPtr v) { replace(5, std::move(v)); }
  void setFame(AbilityDataPtr v) { replace(6, std::move(v)); }
  void setClose(AbilityDataPtr v) { replace(7, std::move(v)); }

  void initialize() override;
  void copy(ObjectBase& target) const override;
  // A text of type:level pairs (later pairs win) or a list of ability objects (earlier entries
  // win); anything else changes nothing.
  void parse(const Json& data) override;

 private:
  static constexpr std::size_t kCount = 7;
  void replace(std::int32_t type, AbilityDataPtr v);
  void parseText(const std::string& text);
  void parseList(const Json& list);

  AbilityDataPtr slots_[kCount];
};

using AbilitysDataPtr = std::shared_ptr<AbilitysData>;

}  // namespace cc::vyx::velisse::data
