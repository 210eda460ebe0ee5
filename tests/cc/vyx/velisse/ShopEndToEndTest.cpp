// The shop and the cash packs against the local test server, for a player the start fixture
// makes: a gold purchase twice (one stack), a crystal one, a magic one the purse cannot pay, and
// a pack from the top bar's cash counter; after them, a fresh start reads from the server the
// purse and bag the client booked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"
#include "cc/vyx/velisse/support/BookedBag.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertBuyItem;
using cc::vyx::velisse::item::AlertShopItem;
using cc::vyx::velisse::item::ShopItemPtr;
using nlohmann::json;

constexpr int kShopEntry = 7;

// 5000 cash, 300 gold (the server's start gold), 100 crystal, no magic; the tutorial behind.
const json kFixture = {{"currency", {{"1", 5000}, {"3", 100}}},
                       {"goods", json::array({{{"team", 1}, {"id", 1001}, {"worn_by", 1}}})},
                       {"tasks", json::array({{{"id", 2}, {"state", 1}}})}};

using velisse_test::Booked;
using velisse_test::booked;

class ShopEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start() {
    testsupport::TestServer::Options options;
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture) << kFixture.dump();
    options.startGold = 300;
    options.startFunKey = 3;
    serve(options);
    login();
  }
  void login() {
    launch();
    for (const char* table : {"error", "ui", "sys_equip", "sys_goods", "sys_material", "sys_shop",
                              "sys_role", "sys_npc", "fun_key"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
    // A second start reads the saved account, so quick enter logs it in again.
    cc::vyx::velisse::Common::load();
    enter();
    ASSERT_TRUE(until([&] {
      frame(16);
      return nav()->current() == Navigator::GAME;
    }));
    settle();
  }
  void expectServerAgrees(const std::string& after) {
    auto mine = booked();
    login();
    EXPECT_EQ(booked(), mine) << after;
  }
  std::shared_ptr<AlertShopItem> openShop() {
    EXPECT_TRUE(velisse_test::bringMenuEntry(*screen, kShopEntry, [this] { frame(16); }));
    EXPECT_TRUE(tap(velisse_test::menuButton(kShopEntry)));
    settle();
    return std::dynamic_pointer_cast<AlertShopItem>(nav()->alert());
  }
  static ShopItemPtr tileOf(const AlertShopItem& shop, int id) {
    for (const auto& tile : shop.shownTiles())
      if (tile->offer()->id() == id) return tile;
    return nullptr;
  }
  // Buys the offer shown on the tab, through the screen, and plays the price out.
  void buy(AlertShopItem& shop, int tab, int offer) {
    if (shop.page() != tab) {
      ASSERT_TRUE(tap(shop.tabButton(tab)));
    }
    auto tile = tileOf(shop, offer);
    ASSERT_TRUE(tile) << offer;
    ASSERT_TRUE(tap(tile)) << offer;
    ASSERT_TRUE(tap(shop.buyButton())) << offer;
    waitReply();
    for (int i = 0; i < 200 && shop.presenting(); ++i) frame(16);
  }
  int purse(int type) { return role()->bag()->currency()->getCurrency(type)->value(); }
  int held(int team, int id) {
    int count = 0;
    for (const auto& e : role()->bag()->list()->list())
      if (e->type() == team && e->id() == id) count += e->count();
    return count;
  }
};

TEST_F(ShopEndToEnd, GoldAndCrystalPurchasesAreBookedAsTheServerBooksThemAndMagicIsRefused) {
  start();
  auto shop = openShop();
  ASSERT_TRUE(shop);
  checkScreen("shop");
  EXPECT_EQ(shop->balance()->text()->text(), "300");

  // A drink twice for 20 gold each: one stack of two.
  buy(*shop, AlertShopItem::GOLD_TAB, 1);
  checkScreen("shop after a purchase");
  ASSERT_TRUE(tap(shop->buyButton()));
  waitReply();
  for (int i = 0; i < 200 && shop->presenting(); ++i) frame(16);
  EXPECT_EQ(purse(2), 260);
  EXPECT_EQ(held(2, 2001), 2);
  int stacks = 0;
  for (const auto& e : role()->bag()->list()->list()) stacks += e->type() == 2 && e->id() == 2001;
  EXPECT_EQ(stacks, 1);

  // Crystal fragments for 10 crystal.
  buy(*shop, AlertShopItem::CRYSTAL_TAB, 5);
  checkScreen("shop, crystal tab");
  EXPECT_EQ(purse(3), 90);
  EXPECT_EQ(held(3, 3002), 1);

  // The magic offer: the purse holds none; the error's text, nothing booked.
  auto before = booked();
  buy(*shop, AlertShopItem::MAGIC_TAB, 8);
  EXPECT_TRUE(boxShown());
  EXPECT_EQ(lastBoxText(), "魔力不足");
  EXPECT_EQ(booked(), before);
  EXPECT_NE(shop->selected(), nullptr);

  Navigator::flow(Navigator::GAME);
  settle();
  expectServerAgrees("the purchases");
}

TEST_F(ShopEndToEnd, APackFromTheCashCounterChangesGoldIntoCashOnBothSides) {
  start();
  auto top = velisse_test::topBar(nav()->ui());
  ASSERT_TRUE(top);
  ASSERT_TRUE(tap(top->cashArea()));
  settle();
  auto packs = std::dynamic_pointer_cast<AlertBuyItem>(nav()->alert());
  ASSERT_TRUE(packs);
  checkScreen("cash packs");
  // The second pack: 50 gold for 5500 cash.
  ASSERT_TRUE(tap(packs->rows()[1]));
  waitReply();
  for (int i = 0; i < 100; ++i) frame(16);
  settle();
  EXPECT_EQ(purse(2), 250);
  EXPECT_EQ(purse(1), 10500);
  EXPECT_EQ(nav()->alert(), packs) << "the packs stay open";
  checkScreen("cash packs after a purchase");
  ASSERT_TRUE(tap(packs->closeButton()));
  settle();
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  expectServerAgrees("the pack");
}

}  // namespace
