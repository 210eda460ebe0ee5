#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/ShopData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/shop/ShopItem.h"

namespace cc::vyx::velisse::item {

// The shop: a tab per price currency (gold first, then crystal and magic), the offers of the
// tab shown as tiles in a scrolled grid, what the bag holds of the tab's currency or the chosen
// offer's description, and Buy. The server sells; the popup then puts what was bought into the
// bag, takes the price out of it and flies the price off to the top bar. Buy and close wait for
// that to end; the tabs and tiles do not. The balance shown is the bag's at the last tab shown.
class AlertShopItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double HEIGHT = 683;
  static constexpr double LIST_X = 25;
  static constexpr double LIST_Y = 130;
  static constexpr double LIST_WIDTH = 500;
  static constexpr double LIST_HEIGHT = 350;
  static constexpr double TILE_SCALE = 0.85;
  static constexpr double COLUMN_STEP = 165;
  static constexpr double ROW_STEP = 175;
  static constexpr int COLUMNS = 3;
  static constexpr double INFO_Y = 494;
  static constexpr double BUY_Y = 584;
  static constexpr int GOLD_TAB = 2;
  static constexpr int CRYSTAL_TAB = 3;
  static constexpr int MAGIC_TAB = 4;

  AlertShopItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertShopItem"; }

  // SHOPPING_KEY replies that carry a list of props; others are ignored.
  void readDatas(int cmd, const platform::Value& data) override;
  void run(int interval = 0) override;
  void dispose() override;

  // Shows the tab of that price type (2 gold, 3 crystal, 4 magic).
  void setPage(int type);
  void onClickItem(const ShopItemPtr& tile);
  void onClickBuy();

  int page() const { return page_; }
  int count() const { return count_; }
  bool presenting() const { return queue() != nullptr; }
  const ShopItemPtr& selected() const { return selected_; }
  // Every tile, in display order, whatever tab it belongs to.
  const std::vector<ShopItemPtr>& tiles() const { return tiles_; }
  // The tiles of the tab shown, in display order.
  std::vector<ShopItemPtr> shownTiles() const;
  const std::shared_ptr<SlipItem>& list() const { return list_; }
  const std::shared_ptr<IconItem>& balance() const { return balance_; }
  const TextPtr& description() const { return description_; }
  const ButtonPtr& buyButton() const { return buy_; }
  const ButtonPtr& closeButton() const { return close_; }
  // The tab button of a price type; null for another type.
  ButtonPtr tabButton(int type) const;

  // The offers of "sys_shop" in display order: ascending by the numeric value of `sort` (rows
  // of equal or unreadable `sort` after, by their ids).
  static std::vector<data::ShopDataPtr> offers();

 protected:
  void init() override;

 private:
  void initProp();
  void initTabs();
  void showBalance();
  void present(const data::ShopDataPtr& offer);
  void endPresentation();
  void tapClose();

  int page_ = 0;
  int count_ = 0;
  std::vector<ShopItemPtr> tiles_;
  ShopItemPtr selected_;
  // The offer asked for, whose price the reply takes.
  data::ShopDataPtr bought_;
  std::vector<ButtonPtr> tabs_;
  std::shared_ptr<SlipItem> list_;
  std::shared_ptr<IconItem> balance_;
  TextPtr description_;
  ButtonPtr buy_;
  ButtonPtr close_;
  action::ChipSteps::Flights flights_;
};

using AlertShopItemPtr = std::shared_ptr<AlertShopItem>;

}  // namespace cc::vyx::velisse::item
