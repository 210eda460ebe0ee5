// The cash packs: six rows by index, each asking for its own pack; the popup stays open while
// each reply is booked by the cash-pack presentation; close steps back.
#include "cc/vyx/velisse/item/shop/ShopOffersFixture.h"
#include "cc/vyx/velisse/utils/AssetData.h"

namespace {

using cc::vyx::velisse::item::AlertBuyItem;
using cc::vyx::velisse::item::BuyItem;

class Packs : public velisse_test::ShopOffersTest {};

TEST_F(Packs, SixRowsAHundredApartEachAskingForItsOwnPack) {
  auto packs = open<AlertBuyItem>(Navigator::GAME_BUY);
  ASSERT_NE(packs, nullptr);
  ASSERT_EQ(packs->rows().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const auto& row = packs->rows()[i];
    EXPECT_EQ(row->index(), i + 1);
    EXPECT_EQ(row->id(), std::to_string(i + 1));
    EXPECT_EQ(row->y() - packs->rows()[0]->y(), 100.0 * i);
    EXPECT_EQ(row->width(), BuyItem::WIDTH);
    const auto* asset =
        std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&row->picture()->source());
    ASSERT_TRUE(asset && *asset);
    EXPECT_NE((*asset)->path().find("item/buy_" + std::to_string(i + 1) + ".png"),
              std::string::npos);
  }
  click(packs->rows()[2]);
  auto asked = sent(Command::BUY_CASH_KEY);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["id"], "3");
}

TEST_F(Packs, EachReplyIsBookedOnceAndThePopupStaysOpen) {
  auto packs = open<AlertBuyItem>(Navigator::GAME_BUY);
  auto told = listenToRole();
  struct Case {
    int cost;
    int cash;
  };
  // The second: no gold spent, so only the cash moves.
  for (const Case c : {Case{50, 5500}, Case{0, 1000}}) {
    click(packs->rows()[1]);
    const int gold = purse(2);
    const int cash = purse(1);
    reply(Command::BUY_CASH_KEY, {{"cost_gold", c.cost}, {"add_cash", c.cash}});
    EXPECT_EQ(purse(2), gold - c.cost);
    EXPECT_EQ(purse(1), cash + c.cash);
    for (int i = 0; i < 150; ++i) frame(20);
    EXPECT_EQ(nav()->alert(), packs);
  }
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_gold"), 1);
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_cash"), 2);
  EXPECT_EQ(sent(Command::BUY_CASH_KEY).size(), 2u);

  // A refusal books nothing.
  reply(Command::BUY_CASH_KEY, {{"error_code", 103}});
  EXPECT_EQ(purse(2), 50);
  EXPECT_EQ(purse(1), 1000 + 5500 + 1000);
  click(packs->closeButton());
  EXPECT_NE(nav()->alert(), packs);
}

}  // namespace
