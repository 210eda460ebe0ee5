#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/bag/PropGrid.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"

namespace cc::vyx::velisse::item {

// The swap: the free pieces that can take the place of the worn piece handed over (the bag's
// `current`) on the girl handed over (the girls' `current`): star 1 to 5, the same slot, not the
// piece itself, locked ones too, and for clothes only those made for her. The chosen candidate's
// abilities show below; the swap button exchanges the two and leads to the girl info screen.
// Handed nothing (an empty slot), it offers nothing.
class AlertPropReplaceItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double HEIGHT = 683;
  static constexpr double LIST_WIDTH = 525;
  static constexpr double LIST_HEIGHT = 440;
  static constexpr double CHIP_X = 65;
  static constexpr double CHIP_Y = 580;

  AlertPropReplaceItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertPropReplaceItem"; }

  // CHANGE_EQUIP_KEY: the swap is booked; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  // The bag told anything: the list again.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  // Whether an entry may take the worn piece's place on the girl.
  static bool isCandidate(const data::PropData& entry, const data::EquipData& worn,
                          const data::GirlData* girl);

  const PropGrid& grid() const { return grid_; }
  const PropItemPtr& chosen() const { return chosen_; }
  const std::vector<std::shared_ptr<IconStateItem>>& chips() const { return chips_; }
  const ButtonPtr& swapButton() const { return swap_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void rebuild();
  void choose(const PropItemPtr& cell);
  void showChips(const data::EquipData& candidate);
  void tapSwap();
  void swapped(const data::Json& reply);

  PropGrid grid_;
  PropItemPtr chosen_;
  ItemPtr chipLayer_;
  std::vector<std::shared_ptr<IconStateItem>> chips_;
  ButtonPtr swap_;
  ButtonPtr close_;
  bool observing_ = false;
};

using AlertPropReplaceItemPtr = std::shared_ptr<AlertPropReplaceItem>;

}  // namespace cc::vyx::velisse::item
