#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/item/bag/PropPickItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The upgrade of the piece handed over (the bag's `current`) by feeding it other pieces: free,
// unlocked, star 1 to 5, any slot. Ticked cells add up to the experience fed and the cash it
// costs; a header's box ticks or unticks its whole star. The reply takes the fed pieces out of
// the bag and goes back to the prop detail of the piece, which charges the cash and plays it.
class AlertPropUpItem : public PropPickItem {
 public:
  AlertPropUpItem() = default;

  std::string className() const override { return "cc.vyx.velisse.item::AlertPropUpItem"; }

  // UP_EQUIP_KEY: the fed pieces leave the bag and the reply, with the experience fed and the
  // cash charged added, goes to a new prop detail; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  static bool isMaterial(const data::PropData& entry, const data::PropData* current);
  // The cash per experience fed: the second field of "equip_exp_cost_rate", 0 without one.
  static std::int32_t costRate();

  // The sums of the cells ticked now.
  std::int32_t totalExp() const;
  std::int32_t totalCash() const;
  // The slot indexes of the ticked pieces, from the last cell to the first, joined by ",".
  std::string tickedList() const;

  const TextPtr& totalText() const { return total_; }
  const std::shared_ptr<IconItem>& cashChip() const { return cash_; }
  const ButtonPtr& upgradeButton() const { return upgrade_; }

 protected:
  void addLowerArt() override;
  void addControls() override;
  // The materials again, nothing ticked.
  void rebuild() override;

 private:
  void flip(const PropItemPtr& cell);
  void tickStar(const StarBarItemPtr& header);
  void showTotals();
  void tapUpgrade();
  void upgraded(const platform::Value& data);

  TextPtr total_;
  std::shared_ptr<IconItem> cash_;
  ButtonPtr upgrade_;
};

using AlertPropUpItemPtr = std::shared_ptr<AlertPropUpItem>;

}  // namespace cc::vyx::velisse::item
