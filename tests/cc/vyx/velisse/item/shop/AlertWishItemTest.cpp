// The wishes: boxes from "wish_cost", a wish booked at once and presented (the price flying to
// its counter, the box opening, props and currencies coming up), the open box closed by the next
// tap or a page turn, the honour counter, and the guards that keep a presentation from hanging.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/RoleData.h"
#include "cc/vyx/velisse/data/WishData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/shop/AlertWishItem.h"
#include "cc/vyx/velisse/item/shop/ShopFixture.h"
#include "platform/tween/Tweener.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::action::ChipSteps;
using cc::vyx::velisse::item::AlertWishItem;
using cc::vyx::velisse::item::IconItem;
using cc::vyx::velisse::item::WishItem;

class AlertWishItemTest : public velisse_test::ShopFixture {
 protected:
  std::shared_ptr<AlertWishItem> open() {
    Navigator::flow(Navigator::GAME_WISH);
    auto popup = std::dynamic_pointer_cast<AlertWishItem>(nav()->alert());
    // The movies load on a worker.
    if (popup)
      frameUntil([&] {
        for (const auto& box : popup->pages())
          if (!box->movie()->clip()) return false;
        return true;
      });
    return popup;
  }
  void frameUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) frame(16);
  }
  // Taps a box and answers its wish with `reward`.
  void wish(const std::shared_ptr<AlertWishItem>& popup, std::size_t box, const Json& reward) {
    click(popup->pages()[box]);
    drain();
    reply(Command::WISH_KEY, {{"reward", reward}});
  }
  static Json currencies(std::initializer_list<std::pair<int, int>> list) {
    Json out = Json::array();
    for (const auto& [type, value] : list) out.push_back({{"type", type}, {"value", value}});
    return out;
  }
  // The price chips on the popup layer.
  std::vector<std::shared_ptr<IconItem>> flying() const { return onPopupLayer<IconItem>(); }
  // The slider says it came to rest.
  static void settled(const std::shared_ptr<AlertWishItem>& popup) {
    platform::Event done("complete");
    popup->slider()->dispatchEvent(done);
  }
};

TEST_F(AlertWishItemTest, BoxesComeFromTheCostListOnePerPageWithTheirMovieAndPrice) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  // "broken" has no fields: three boxes, on pages 0 to 2.
  ASSERT_EQ(popup->pages().size(), 3u);
  EXPECT_EQ(popup->slider()->count(), 3);
  EXPECT_EQ(popup->dots()->count(), 3);
  struct Box {
    std::size_t i;
    int id, type, cost;
    std::string icon, value, caption;
  };
  for (const auto& b : {Box{0, 11, 2, 100, "ui/icon/c_2.png", "-100", "Gold box"},
                        Box{1, 12, 5, 10, "ui/icon/c_5.png", "-10", "Honour box"},
                        Box{2, 13, 7, 5, "", "-5", "Odd box"}}) {
    const auto& box = popup->pages()[b.i];
    EXPECT_EQ(box->x(), 400.0 * static_cast<double>(b.i));
    EXPECT_EQ(box->wish()->id(), b.id);
    EXPECT_EQ(box->wish()->currency()->type(), b.type);
    EXPECT_EQ(box->wish()->currency()->value(), b.cost);
    EXPECT_EQ(box->costChip()->icon(), b.icon) << "a currency outside 1 to 5 has no icon";
    EXPECT_EQ(box->costChip()->text()->text(), b.value);
    EXPECT_EQ(box->caption()->text(), b.caption);
    ASSERT_NE(box->movie()->clip(), nullptr);
    EXPECT_EQ(box->movie()->clip()->currentFrame(), 1);
    EXPECT_FALSE(box->movie()->clip()->isPlaying());
    EXPECT_EQ(box->movie()->scaleX(), 0.85);
  }
  // Six boxes would take the movies 0, 1, 0, 1, 2, 3.
  std::vector<int> movies;
  for (int i = 0; i < 6; ++i) movies.push_back(WishItem::movieNumber(i));
  EXPECT_EQ(movies, (std::vector<int>{0, 1, 0, 1, 2, 3}));
  EXPECT_EQ(WishItem::moviePath(5), "ui/box_3.dbs");
  EXPECT_EQ(popup->honorCounter()->value(), 40);
}

TEST_F(AlertWishItemTest, AWishIsBookedAtOnceAndPresentedChipsPropsAndCurrencies) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  click(popup->pages()[0]);
  auto wishes = sent(Command::WISH_KEY);
  ASSERT_EQ(wishes.size(), 1u);
  EXPECT_EQ(wishes[0]["bid"], "11");
  reply(Command::WISH_KEY,
        {{"reward",
          {{"currency", currencies({{1, 50}, {2, 3}})},
           {"goods",
            {{{"index", "s1"}, {"team", 2}, {"id", 7}, {"count", 2}},
             {{"index", "s2"}, {"team", 1}, {"equip_id", 101}, {"count", 1}, {"level", 1}}}}}}});
  EXPECT_EQ(money(2), 500 - 100 + 3) << "the price out and the reward in, at once";
  EXPECT_EQ(money(1), 1050);
  EXPECT_NE(role()->bag()->list()->list().size(), 0u);
  EXPECT_TRUE(popup->presenting());
  EXPECT_TRUE(popup->open());

  // The price chip starts under the gold counter at y 85 and ends at y 55, gone.
  auto chips = flying();
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0]->x(), ChipSteps::goldX());
  EXPECT_EQ(chips[0]->y(), 85);
  frameUntil([&] {
    return !popup->pages()[0]->movie()->clip()->isPlaying() && popup->pages()[0]->getFinished();
  });
  EXPECT_TRUE(popup->pages()[0]->getFinished());

  frameUntil([&] { return !popup->presenting(); });
  ASSERT_FALSE(popup->presenting());
  EXPECT_TRUE(flying().empty());
  // Both cells end at y 200, the goods one a plain cell and the piece its feed cell; then the
  // currency chips stack up from y 160.
  const auto& layer = popup->rewardLayer();
  ASSERT_EQ(layer->numChildren(), 4);
  for (int i = 0; i < 2; ++i) {
    auto cell = layer->getChildAt(i);
    EXPECT_EQ(cell->y(), 200) << i;
    EXPECT_EQ(cell->x(), AlertWishItem::CELL_X) << i;
    EXPECT_NEAR(cell->scaleX(), 0.7, 1e-9);
    EXPECT_EQ(cell->alpha(), 1);
  }
  EXPECT_EQ(layer->getChildAt(0)->className(), "cc.vyx.velisse.item::PropItem");
  EXPECT_EQ(layer->getChildAt(1)->className(), "cc.vyx.velisse.item::EquipExpItem");
  EXPECT_EQ(layer->getChildAt(2)->y(), 160);
  EXPECT_EQ(layer->getChildAt(3)->y(), 120);
  EXPECT_EQ(popup->pages()[0]->movie()->clip()->currentFrame(), 1) << "rewound after the props";

  // The box stays open until the next tap; a tap on a box then only closes it.
  EXPECT_TRUE(popup->open());
  click(popup->pages()[0]);
  EXPECT_FALSE(popup->open());
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(sent(Command::WISH_KEY).size(), 1u);
  click(popup->pages()[0]);
  EXPECT_EQ(sent(Command::WISH_KEY).size(), 2u) << "the next tap wishes again";
}

TEST_F(AlertWishItemTest, CloseIsIgnoredWhileTheBoxOpensAndClosesAtOnceAfterwards) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  wish(popup, 0, Json::object());
  ASSERT_TRUE(popup->presenting());
  click(popup->closeButton());
  EXPECT_EQ(nav()->alert(), popup);
  // A reward of nothing still plays the box through; the box stays open.
  frameUntil([&] { return !popup->presenting(); });
  EXPECT_TRUE(popup->open());
  EXPECT_EQ(popup->rewardLayer()->numChildren(), 0);
  click(popup->closeButton());
  EXPECT_NE(nav()->alert(), popup);
}

TEST_F(AlertWishItemTest, ThePriceFliesByItsCurrencyAndTheHonourCounterFollowsIt) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  auto table = ChipSteps::wishFlights();
  struct Row {
    ChipSteps::Kind kind;
    double x, y;
    std::string key;
  };
  for (const auto& r :
       {Row{ChipSteps::Kind::CASH, 20.0, 85, "tween_cash"},
        Row{ChipSteps::Kind::GOLD, 220.0, 85, "tween_gold"},
        Row{ChipSteps::Kind::CRYSTAL, 220.0, 105, ""}, Row{ChipSteps::Kind::MAGIC, 220.0, 105, ""},
        Row{ChipSteps::Kind::HONOR, 220.0, 105, "tween_honor"}}) {
    auto f = table.flightOf(r.kind);
    // The stage is 600 wide: X = floor((600 - 640) / 2) = -20.
    EXPECT_EQ(f.startX, r.x - 20) << r.key;
    EXPECT_EQ(f.startY, r.y) << r.key;
    EXPECT_EQ(f.fadeInY, 85);
    EXPECT_EQ(f.hold, 500);
    EXPECT_EQ(f.endY, 55);
    EXPECT_EQ(f.key, r.key);
    EXPECT_EQ(f.sound.empty(), r.key.empty()) << r.key;
  }
  EXPECT_FALSE(table.flightOf(ChipSteps::Kind::ENERGY).shown);

  // 10 honour with no honour in the reward: the counter tweens down to 30 once the chip lands.
  wish(popup, 1, {{"currency", currencies({{1, 5}})}});
  EXPECT_EQ(money(5), 30);
  EXPECT_EQ(popup->honorCounter()->value(), 40) << "still what it showed";
  auto chips = flying();
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0]->y(), 105);
  frameUntil([&] { return flying().empty(); });
  frameUntil([&] { return popup->honorCounter()->value() == 30; }, 100);
  EXPECT_EQ(popup->honorCounter()->value(), 30);
  frameUntil([&] { return !popup->presenting(); });

  // Both at once: the bag holds both changes, so the counter goes straight to the end amount.
  click(popup);
  wish(popup, 1, {{"currency", currencies({{5, 25}})}});
  EXPECT_EQ(money(5), 45);
  frameUntil([&] { return !popup->presenting(); });
  frameUntil([&] { return !platform::Tweener::isTweening(popup->honorCounter()); }, 100);
  EXPECT_EQ(popup->honorCounter()->value(), 45);

  // Told without a key, it shows the bag's amount at once; 0 reads "0".
  role()->bag()->currency()->honor()->setValue(0);
  role()->notifyObservers();
  EXPECT_EQ(popup->honorCounter()->value(), 0);
  EXPECT_EQ(popup->honorCounter()->text()->text(), "0");
}

TEST_F(AlertWishItemTest, ABoxOfAnUnknownCurrencyTakesNothingAndStillGivesItsReward) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  wish(popup, 2, {{"currency", currencies({{2, 7}})}});
  EXPECT_EQ(money(2), 507);
  EXPECT_TRUE(flying().empty()) << "no price chip";
  frameUntil([&] { return !popup->presenting(); });
  EXPECT_EQ(popup->rewardLayer()->numChildren(), 1);
}

TEST_F(AlertWishItemTest, APageTurnLeavesAnOpeningBoxAloneAndClosesAnOpenOne) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  wish(popup, 0, {{"currency", currencies({{1, 5}})}});
  ASSERT_TRUE(popup->presenting());
  frame(16);
  settled(popup);
  EXPECT_TRUE(popup->open());
  EXPECT_TRUE(popup->presenting());
  frameUntil([&] { return !popup->presenting(); });
  ASSERT_EQ(popup->rewardLayer()->numChildren(), 1);
  settled(popup);
  EXPECT_FALSE(popup->open());
  EXPECT_EQ(popup->rewardLayer()->numChildren(), 0);
}

TEST_F(AlertWishItemTest, NothingWaitsForEverOnABoxMovie) {
  // A movie of one frame, and one that never loads: each box counts as opened at once.
  movie("ui/box_1.dbs", 1);
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  wish(popup, 1, Json::object());
  frameUntil([&] { return !popup->presenting(); }, 200);
  EXPECT_FALSE(popup->presenting());

  WishItem lonely(std::make_shared<cc::vyx::velisse::data::WishData>(), 0);
  lonely.play();
  EXPECT_TRUE(lonely.getFinished()) << "no movie yet";
  // Rewinding a box while it opens ends its opening too.
  click(popup);
  auto& box = popup->pages()[0];
  box->play();
  EXPECT_FALSE(box->getFinished());
  box->zoon();
  EXPECT_TRUE(box->getFinished());
  EXPECT_EQ(box->movie()->clip()->currentFrame(), 1);
}

TEST_F(AlertWishItemTest, ARefusedWishPaysNothingAndOpensNoBox) {
  auto popup = open();
  ASSERT_NE(popup, nullptr);
  click(popup->pages()[0]);
  drain();
  reply(Command::WISH_KEY, {{"error_code", 12}});
  EXPECT_FALSE(popup->open());
  EXPECT_FALSE(popup->presenting());
  EXPECT_EQ(money(2), 500);
  // A reply the popup did not ask for is not for it.
  popup->readDatas(Command::DAILY_REWARD_KEY, platform::Value());
  EXPECT_FALSE(popup->open());
}

}  // namespace
