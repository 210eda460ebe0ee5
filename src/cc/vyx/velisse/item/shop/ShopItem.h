#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/ShopData.h"
#include "cc/vyx/velisse/item/kit/IconNumItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"

namespace cc::vyx::velisse::item {

// One offer of the shop, 188 x 175: its price across the top, one chip per currency it costs,
// and the cell of what it sells below. It takes taps itself; its parts do not.
class ShopItem : public Item {
 public:
  static constexpr double WIDTH = 188;
  static constexpr double HEIGHT = 175;
  static constexpr double CELL_Y = HEIGHT - 145;
  static constexpr double CHIP_GAP = 6;
  static constexpr double CHIP_SCALE = 0.6;

  explicit ShopItem(data::ShopDataPtr offer);

  std::string className() const override { return "cc.vyx.velisse.item::ShopItem"; }

  const data::ShopDataPtr& offer() const { return offer_; }
  bool checked() const { return checked_; }
  // Shows or hides the cell's selection frame.
  void setChecked(bool value);

  // What the description of an offer says: the `desc` of the prop's own table row; "" for no
  // prop or no row.
  static std::string description(const data::PropDataPtr& prop);
  // Whether the prop names a row of its team's table.
  static bool known(const data::PropDataPtr& prop);

  const std::vector<std::shared_ptr<IconNumItem>>& priceChips() const { return chips_; }
  const PropItemPtr& cell() const { return cell_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void layChips();

  data::ShopDataPtr offer_;
  bool checked_ = false;
  std::vector<std::shared_ptr<IconNumItem>> chips_;
  PropItemPtr cell_;
};

using ShopItemPtr = std::shared_ptr<ShopItem>;

}  // namespace cc::vyx::velisse::item
