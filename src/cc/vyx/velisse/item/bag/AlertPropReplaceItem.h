#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/bag/PropPickItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"

namespace cc::vyx::velisse::item {

// The swap: the free pieces that can take the place of the worn piece handed over (the bag's
// `current`) on the girl handed over (the girls' `current`): star 1 to 5, the same slot, not the
// piece itself, locked ones too, and for clothes only those made for her. The chosen candidate's
// abilities show below; the swap button exchanges the two and leads to the girl info screen.
// Handed nothing (an empty slot), it offers nothing.
class AlertPropReplaceItem : public PropPickItem {
 public:
  static constexpr double CHIP_X = 65;
  static constexpr double CHIP_Y = 580;

  AlertPropReplaceItem() = default;

  std::string className() const override { return "cc.vyx.velisse.item::AlertPropReplaceItem"; }

  // CHANGE_EQUIP_KEY: the swap is booked; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  void dispose() override;

  // Whether an entry may take the worn piece's place on the girl.
  static bool isCandidate(const data::PropData& entry, const data::EquipData& worn,
                          const data::GirlData* girl);

  const PropItemPtr& chosen() const { return chosen_; }
  const std::vector<std::shared_ptr<IconStateItem>>& chips() const { return chips_; }
  const ButtonPtr& swapButton() const { return swap_; }

 protected:
  void addLowerArt() override;
  void addControls() override;
  // The candidates again, none chosen.
  void rebuild() override;

 private:
  void choose(const PropItemPtr& cell);
  void showChips(const data::EquipData& candidate);
  void tapSwap();
  void swapped(const data::Json& reply);

  PropItemPtr chosen_;
  ItemPtr chipLayer_;
  std::vector<std::shared_ptr<IconStateItem>> chips_;
  ButtonPtr swap_;
};

using AlertPropReplaceItemPtr = std::shared_ptr<AlertPropReplaceItem>;

}  // namespace cc::vyx::velisse::item
