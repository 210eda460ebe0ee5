// The shop: the tabs and their order, the highlight, the balance, the selection and the
// description, the purchase booked and flown off, what the presentation blocks, bad replies.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "cc/vyx/velisse/item/shop/ShopOffersFixture.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "platform/display/GlowFilter.h"

namespace {

using cc::vyx::velisse::item::AlertShopItem;
using cc::vyx::velisse::item::ShopItem;

class Shop : public velisse_test::ShopOffersTest {};

TEST_F(Shop, OpensOnTheGoldTabInNumericOrderWithTheBagsGold) {
  auto shop = openShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->page(), AlertShopItem::GOLD_TAB);
  // 9, 10 and 100 by number, not as texts; every tile made once, whatever its tab.
  EXPECT_EQ(ids(shop->shownTiles()), (std::vector<int>{2, 1, 3, 4, 5}));
  EXPECT_EQ(shop->tiles().size(), 7u);
  EXPECT_EQ(shop->list()->numChildren(), 5);
  const auto shown = shop->shownTiles();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i]->x(), 165.0 * (i % 3)) << i;
    EXPECT_EQ(shown[i]->y(), 175.0 * (i / 3)) << i;
    EXPECT_DOUBLE_EQ(shown[i]->scaleX(), 0.85);
  }
  auto gold = shop->tabButton(AlertShopItem::GOLD_TAB);
  ASSERT_EQ(gold->filters().size(), 1u);
  auto glow = std::dynamic_pointer_cast<platform::GlowFilter>(gold->filters()[0]);
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->color(), 0xFFFFFF);
  EXPECT_DOUBLE_EQ(glow->alpha(), 0.75);
  EXPECT_DOUBLE_EQ(glow->blurX(), 20);
  EXPECT_TRUE(glow->inner());
  EXPECT_FALSE(gold->mouseEnabled());
  EXPECT_TRUE(shop->tabButton(AlertShopItem::CRYSTAL_TAB)->filters().empty());
  EXPECT_TRUE(shop->tabButton(AlertShopItem::CRYSTAL_TAB)->mouseEnabled());
  EXPECT_TRUE(shop->balance()->visible());
  EXPECT_EQ(shop->balance()->icon(), "ui/icon/c_2.png");
  EXPECT_EQ(shop->balance()->text()->text(), "100");
  EXPECT_EQ(shop->description()->text(), "");

  // Nothing chosen: Buy asks for nothing.
  click(shop->buyButton());
  EXPECT_TRUE(sent(Command::SHOPPING_KEY).empty());
}

TEST_F(Shop, TilesShowTheirPriceAndTheirPropsOwnDescription) {
  auto shop = openShop();
  struct Case {
    int offer;
    int tab;
    std::string description;
    std::vector<std::string> priceIcons;
    bool cell;
  };
  const Case cases[] = {
      {1, AlertShopItem::GOLD_TAB, "a name", {"ui/icon/c_2.png"}, true},
      {2, AlertShopItem::GOLD_TAB, "", {"ui/icon/c_2.png"}, true},
      // A material from its own table, not from the goods'.
      {6, AlertShopItem::CRYSTAL_TAB, "soft cloth", {"ui/icon/c_3.png"}, true},
      // Two currencies: cash first, both readable side by side.
      {7, AlertShopItem::MAGIC_TAB, "", {"ui/icon/c_1.png", "ui/icon/c_4.png"}, true},
      // No such prop: the price over an empty cell.
      {4, AlertShopItem::GOLD_TAB, "", {"ui/icon/c_2.png"}, false},
      // A price of no currency shows no chip.
      {5, AlertShopItem::GOLD_TAB, "ten energy", {}, true},
  };
  for (const auto& c : cases) {
    shop->setPage(c.tab);
    auto tile = tileOf(*shop, c.offer);
    ASSERT_NE(tile, nullptr) << c.offer;
    click(tile);
    EXPECT_EQ(shop->description()->text(), c.description) << c.offer;
    EXPECT_FALSE(shop->balance()->visible()) << c.offer;
    EXPECT_TRUE(tile->checked()) << c.offer;
    std::vector<std::string> icons;
    for (const auto& chip : tile->priceChips()) {
      const auto* asset =
          std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&chip->picture()->source());
      std::string path = asset && *asset ? (*asset)->path() : "";
      icons.push_back(path.substr(path.find("ui/")));
    }
    EXPECT_EQ(icons, c.priceIcons) << c.offer;
    for (std::size_t i = 1; i < tile->priceChips().size(); ++i) {
      const auto& left = tile->priceChips()[i - 1];
      EXPECT_GE(tile->priceChips()[i]->x(), left->x() + left->width() * left->scaleX()) << c.offer;
    }
    EXPECT_EQ(tile->cell()->prop() != nullptr, c.cell) << c.offer;
  }
}

TEST_F(Shop, TheSelectionAndCountFollowTapsAndTabs) {
  auto shop = openShop();
  auto card = tileOf(*shop, 1);
  auto shoes = tileOf(*shop, 2);
  click(card);
  EXPECT_EQ(shop->selected(), card);
  EXPECT_EQ(shop->count(), 1);
  click(card);
  EXPECT_EQ(shop->selected(), card);
  EXPECT_TRUE(card->checked());
  EXPECT_EQ(shop->count(), 1);
  click(shoes);
  EXPECT_FALSE(card->checked());
  EXPECT_TRUE(shoes->checked());

  // The tab shown again changes nothing; another clears the choice and shows its balance.
  click(shop->tabButton(AlertShopItem::GOLD_TAB));
  EXPECT_EQ(shop->selected(), shoes);
  click(shop->tabButton(AlertShopItem::CRYSTAL_TAB));
  EXPECT_EQ(shop->page(), AlertShopItem::CRYSTAL_TAB);
  EXPECT_EQ(shop->selected(), nullptr);
  EXPECT_FALSE(shoes->checked());
  EXPECT_EQ(shop->count(), 0);
  EXPECT_EQ(shop->description()->text(), "");
  EXPECT_TRUE(shop->balance()->visible());
  EXPECT_EQ(shop->balance()->icon(), "ui/icon/c_3.png");
  EXPECT_EQ(ids(shop->shownTiles()), (std::vector<int>{6}));
  EXPECT_EQ(shop->list()->numChildren(), 1);
  EXPECT_TRUE(shop->tabButton(AlertShopItem::GOLD_TAB)->filters().empty());
  EXPECT_TRUE(shop->tabButton(AlertShopItem::GOLD_TAB)->mouseEnabled());
  // The tiles of the other tabs are kept, not disposed.
  EXPECT_FALSE(card->disposeed());
  click(shop->buyButton());
  EXPECT_TRUE(sent(Command::SHOPPING_KEY).empty());
}

// A purchase: the request, then at the reply the props into the bag, the price out of it and
// its chips flown by their currency.
TEST_F(Shop, APurchaseIsBookedAtTheReplyAndItsPriceFliesByCurrency) {
  const int x = static_cast<int>(std::floor((600 - 640) / 2.0));
  struct Case {
    int offer;
    int tab;
    std::vector<std::pair<int, int>> paid;  // currency, amount
    // Per chip: x, start y, key.
    std::vector<std::tuple<int, int, std::string>> chips;
  };
  const Case cases[] = {
      {1, AlertShopItem::GOLD_TAB, {{2, 120}}, {{x + 220, 105, "tween_gold"}}},
      {6, AlertShopItem::CRYSTAL_TAB, {{3, 50}}, {{x + 220, 105, ""}}},
      {7,
       AlertShopItem::MAGIC_TAB,
       {{1, 15}, {4, 30}},
       {{x + 20, 85, "tween_cash"}, {x + 220, 105, ""}}},
  };
  for (const auto& c : cases) {
    auto shop = openShop();
    auto told = listenToRole();
    shop->setPage(c.tab);
    click(tileOf(*shop, c.offer));
    click(shop->buyButton());
    auto asked = sent(Command::SHOPPING_KEY);
    ASSERT_FALSE(asked.empty()) << c.offer;
    EXPECT_EQ(asked.back()["gid"], std::to_string(c.offer));
    EXPECT_EQ(asked.back()["count"], "1");

    std::map<int, int> before;
    for (int t = 1; t <= 5; ++t) before[t] = purse(t);
    reply(Command::SHOPPING_KEY, {{"list", Json::array({goods("40", 2, 2002, 1)})}});
    for (const auto& [type, amount] : c.paid)
      EXPECT_EQ(purse(type), before[type] - amount) << c.offer << " " << type;
    auto chips = chipsUp();
    ASSERT_EQ(chips.size(), c.chips.size()) << c.offer;
    for (std::size_t i = 0; i < chips.size(); ++i) {
      EXPECT_EQ(chips[i]->x(), std::get<0>(c.chips[i])) << c.offer << " " << i;
      EXPECT_EQ(chips[i]->y(), std::get<1>(c.chips[i])) << c.offer << " " << i;
      EXPECT_EQ(chips[i]->alpha(), 0) << c.offer << " " << i;
    }
    EXPECT_TRUE(shop->presenting());
    // Chip 0 has faded in at y 85 after 100 + 200 ms and holds there into its 500 ms.
    for (int ms = 0; ms < 600; ms += 20) frame(20);
    EXPECT_EQ(chips[0]->y(), 85) << c.offer;
    EXPECT_DOUBLE_EQ(chips[0]->alpha(), 1) << c.offer;
    playOut(*shop);
    EXPECT_TRUE(chipsUp().empty()) << c.offer;
    std::vector<std::string> keys;
    for (const auto& chip : c.chips)
      if (!std::get<2>(chip).empty()) keys.push_back(std::get<2>(chip));
    std::vector<std::string> tweens;
    for (const auto& key : told->keys)
      if (key.rfind("tween_", 0) == 0) tweens.push_back(key);
    EXPECT_EQ(tweens, keys) << c.offer;
    role()->remove(told);
  }
  // The same goods bought twice lie on one stack.
  EXPECT_EQ(entry("40", 2)->count(), 3);
}

TEST_F(Shop, WhileThePriceFliesBuyAndCloseWaitTabsAndTilesDoNot) {
  auto shop = openShop();
  click(tileOf(*shop, 1));
  click(shop->buyButton());
  sent(Command::SHOPPING_KEY);
  reply(Command::SHOPPING_KEY, {{"list", Json::array({goods("40", 2, 2002, 1)})}});
  ASSERT_TRUE(shop->presenting());
  click(shop->buyButton());
  click(shop->closeButton());
  EXPECT_EQ(nav()->alert(), shop);
  EXPECT_EQ(sent(Command::SHOPPING_KEY).size(), 1u);
  click(shop->tabButton(AlertShopItem::MAGIC_TAB));
  EXPECT_EQ(shop->page(), AlertShopItem::MAGIC_TAB);
  EXPECT_TRUE(shop->presenting());
  shop->setPage(AlertShopItem::GOLD_TAB);
  click(tileOf(*shop, 1));
  playOut(*shop);
  // The balance keeps the gold shown when the tab was, the selection stays: Buy buys again.
  EXPECT_EQ(purse(2), -20);
  click(shop->buyButton());
  EXPECT_EQ(sent(Command::SHOPPING_KEY).size(), 2u);
  click(shop->closeButton());
  EXPECT_NE(nav()->alert(), shop);
}

TEST_F(Shop, RepliesThatBuyNothingBookNothing) {
  const Json replies[] = {
      Json::object(),
      {{"list", "1"}},
      {{"list", Json::object()}},
      {{"error_code", 103}},
  };
  for (const auto& body : replies) {
    auto shop = openShop();
    click(tileOf(*shop, 1));
    const auto entries = bag()->list()->length();
    reply(Command::SHOPPING_KEY, body);
    EXPECT_EQ(purse(2), 100) << body.dump();
    EXPECT_EQ(bag()->list()->length(), entries) << body.dump();
    EXPECT_FALSE(shop->presenting()) << body.dump();
    EXPECT_TRUE(chipsUp().empty()) << body.dump();
    EXPECT_NE(shop->selected(), nullptr) << body.dump();
    // Other replies are not the shop's.
    reply(Command::USE_ITEM_KEY, {{"list", Json::array({goods("40", 2, 2002, 1)})}});
    EXPECT_EQ(purse(2), 100) << body.dump();
    frame(20);
  }
}

TEST_F(Shop, ClosedWhileChipsFlyTheyLeaveAndTheCountersStillCount) {
  auto told = listenToRole();
  auto shop = openShop();
  click(tileOf(*shop, 1));
  click(shop->buyButton());
  sent(Command::SHOPPING_KEY);
  reply(Command::SHOPPING_KEY, {{"list", Json::array()}});
  ASSERT_EQ(chipsUp().size(), 1u);
  Navigator::flow(Navigator::GAME);
  frame(20);
  EXPECT_TRUE(chipsUp().empty());
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_gold"), 1);
  EXPECT_EQ(purse(2), -20);
}

}  // namespace
