#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/bag/BagFixture.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// The shop and the cash packs over the main screen, with the bag's tables and role, and offers:
// gold ones ordered by `sort` 10, 9 and 100 (a card, shoes, a drink), one of an unknown prop and
// one whose price is of no currency; crystal silk; magic heels.
class ShopOffersTest : public BagTest {
 protected:
  using AlertShopItem = cc::vyx::velisse::item::AlertShopItem;
  using AlertBuyItem = cc::vyx::velisse::item::AlertBuyItem;
  using ShopItemPtr = cc::vyx::velisse::item::ShopItemPtr;

  void SetUp() override {
    BagTest::SetUp();
    vorn::data::DataManager::remove("sys_material");
    addTable("sys_material", {"id", "name", "star", "icon_id", "desc"},
             {{"3001", "Silk", "1", "m3001", "soft cloth"}});
    addTable("sys_shop", {"id", "type", "sort", "price", "team", "goods_id", "effect_time"},
             {{"1", "2", "10", "2:120", "2", "2002", "0"},
              {"2", "2", "9", "2:40", "1", "1011", "0"},
              {"3", "2", "100", "2:20", "2", "2001", "0"},
              {"4", "2", "200", "2:5", "2", "2999", "0"},
              {"5", "2", "300", "9:7", "2", "2001", "0"},
              {"6", "3", "1", "3:50", "3", "3001", "0"},
              {"7", "4", "1", "4:30,1:15", "1", "1012", "0"}});
    usualBag();
  }

  std::shared_ptr<AlertShopItem> openShop() { return open<AlertShopItem>(Navigator::GAME_SHOP); }
  static std::vector<int> ids(const std::vector<ShopItemPtr>& tiles) {
    std::vector<int> out;
    for (const auto& tile : tiles) out.push_back(tile->offer()->id());
    return out;
  }
  static ShopItemPtr tileOf(const AlertShopItem& shop, int id) {
    for (const auto& tile : shop.tiles())
      if (tile->offer()->id() == id) return tile;
    return nullptr;
  }

  // The chips on the popup layer now.
  std::vector<std::shared_ptr<cc::vyx::velisse::item::IconItem>> chipsUp() {
    std::vector<std::shared_ptr<cc::vyx::velisse::item::IconItem>> out;
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto chip =
              std::dynamic_pointer_cast<cc::vyx::velisse::item::IconItem>(layer->getChildAt(i)))
        out.push_back(chip);
    return out;
  }

  std::int32_t purse(int type) { return bag()->currency()->getCurrency(type)->value(); }

  void playOut(const AlertShopItem& shop) {
    for (int i = 0; i < 500 && shop.presenting(); ++i) frame(20);
  }
};

}  // namespace velisse_test
