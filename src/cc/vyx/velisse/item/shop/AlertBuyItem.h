#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/shop/BuyItem.h"

namespace cc::vyx::velisse::item {

// The cash counter's packs: six fixed rows that change gold into cash. A tap on a row asks the
// server for that pack at once; the reply goes to the cash-pack presentation, not here, and the
// popup stays open for the next purchase.
class AlertBuyItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double HEIGHT = 738;
  static constexpr int PACKS = 6;
  static constexpr double ROWS_Y = 90;
  static constexpr double ROW_STEP = 100;

  AlertBuyItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertBuyItem"; }

  const std::vector<BuyItemPtr>& rows() const { return rows_; }
  const ButtonPtr& closeButton() const { return close_; }

  // Asks for the pack of that row.
  void onClickRow(const BuyItemPtr& row);

 protected:
  void init() override;

 private:
  std::vector<BuyItemPtr> rows_;
  ButtonPtr close_;
};

using AlertBuyItemPtr = std::shared_ptr<AlertBuyItem>;

}  // namespace cc::vyx::velisse::item
