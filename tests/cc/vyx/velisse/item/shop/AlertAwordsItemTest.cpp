// The daily rewards: four pages whatever the list, the gift rows by their place in the list,
// the page view of each kind, claims, the pass bought and its reward.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/RoleData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/item/shop/ShopFixture.h"
#include "platform/display/ColorMatrixFilter.h"
#include "vorn/events/CloseEvent.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertAwordsItem;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::AlertVipTip;
using cc::vyx::velisse::item::AwordsItem;

class AlertAwordsItemTest : public velisse_test::ShopFixture {
 protected:
  // The list reply as the central handling hands it on: the popup opens, then reads it.
  std::shared_ptr<AlertAwordsItem> openWith(const Json& list, int wins = 7, int gold = 120) {
    // No tap is needed: the list reply itself opens the popup. The wins and gold given here later
    // appear in the subtitles of pages 2 and 3.
    reply(Command::DAILY_REWARD_LIST_KEY,
          {{"list", list}, {"win_count", wins}, {"cost_gold", gold}});
    return std::dynamic_pointer_cast<AlertAwordsItem>(nav()->alert());
  }
  // An entry holds no kind, just id and state. In these tests 0 is claimable and 2 is claimed,
  // while 1 is neither.
  static Json gift(int id, int state) { return {{"id", id}, {"state", state}}; }
  // Fifteen gifts in kind order, each in the state given.
  static Json fifteen(const std::vector<int>& states) {
    Json list = Json::array();
    // States are matched to ids by position, and ids past the end of the vector get 1, so
    // fifteen({}) holds nothing to claim.
    for (int id = 1; id <= 15; ++id)
      list.push_back(gift(id, states.size() >= static_cast<std::size_t>(id)
                                  ? states[static_cast<std::size_t>(id - 1)]
                                  : 1));
    return list;
  }
  // Calls the page handler directly, without a drag, so the view changes at once and no frames are
  // needed.
  static void turn(const std::shared_ptr<AlertAwordsItem>& popup, int page) {
    popup->turnedTo(page);
  }
  // One colour matrix filter of whatever values is enough to count as grey.
  static bool grey(const platform::DisplayObjectPtr& view) {
    for (const auto& f : view->filters())
      if (std::dynamic_pointer_cast<platform::ColorMatrixFilter>(f)) return true;
    return false;
  }
};

TEST_F(AlertAwordsItemTest, TheListOpensFourPagesAndPlacesEachGiftByItsPosition) {
  Json list = fifteen({});
  // The null and the text each lose their row but not their slot. With the sixteenth entry left
  // out as well, 15 - 2 = 13 rows remain.
  list[1] = nullptr;
  list[6] = "no gift";
  list.push_back(gift(1, 0));  // a sixteenth entry would lie past the last page
  auto popup = openWith(list);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->cid(), cc::vyx::velisse::Navigator::GAME_AWORDS);
  EXPECT_EQ(popup->slider()->count(), 4);
  EXPECT_EQ(popup->dots()->count(), 4);
  ASSERT_EQ(popup->rows().size(), 13u);
  // A slot follows from the entry's index i: x is 504 + 500 * (i / 5) and y is 65 * (i % 5). Gift
  // 8 has index 7, which gives 1004 and 130, although it is row 5 after the two skipped entries.
  struct Spot {
    std::size_t row;
    int id;
    double x, y;
  };
  // Entry i, not the i-th row: the skipped entries leave their slots empty.
  for (const auto& s : {Spot{0, 1, 504, 0}, Spot{1, 3, 504, 130}, Spot{3, 5, 504, 260},
                        Spot{4, 6, 1004, 0}, Spot{5, 8, 1004, 130}, Spot{12, 15, 1504, 260}}) {
    EXPECT_EQ(popup->rows()[s.row]->id(), s.id) << s.row;
    EXPECT_EQ(popup->rows()[s.row]->x(), s.x) << s.row;
    EXPECT_EQ(popup->rows()[s.row]->y(), s.y) << s.row;
  }
  // The test's entry carried no type, so the 2 must have been found from the gift's id.
  EXPECT_EQ(popup->rows()[5]->type(), 2);
  EXPECT_EQ(popup->rows()[5]->entry()["type"], 2) << "the row writes its kind into the entry";

  // A short list still has four pages; a list that is no array fills nothing.
  auto eight = openWith(Json::array({gift(1, 1), gift(2, 1), gift(3, 1), gift(4, 1), gift(5, 1),
                                     gift(6, 1), gift(7, 1), gift(13, 0)}));
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->slider()->count(), 4);
  EXPECT_EQ(eight->rows().size(), 8u);
  reply(Command::DAILY_REWARD_LIST_KEY, {{"list", "nothing"}});
  EXPECT_EQ(eight->rows().size(), 8u) << "what is no list changes nothing";
}

TEST_F(AlertAwordsItemTest, EachPageShowsItsTitlesAndItsClaimButtonByTheKindsNotThePlace) {
  // Eight gifts: page 3 holds no row, yet gift 13 (kind 3) is claimable.
  auto popup = openWith(Json::array({gift(1, 2), gift(2, 0), gift(3, 0), gift(4, 1), gift(5, 1),
                                     gift(6, 1), gift(7, 1), gift(13, 0)}),
                        7, 120);
  ASSERT_NE(popup, nullptr);
  // By position gift 13 lies eighth, among the slots of page 2. Page 2 must still show no claim
  // button, since its own gifts 6 and 7 are in state 1, while page 3 shows one for a gift it does
  // not hold.
  struct Page {
    int page;
    std::string title, subtitle;
    bool claim;
  };
  for (const auto& p : {Page{1, "Logins", "", true}, Page{2, "Wins", "won 7 {n}", false},
                        Page{3, "Spending", "spent 120", true}}) {
    turn(popup, p.page);
    EXPECT_EQ(popup->titleText()->text(), p.title) << p.page;
    EXPECT_EQ(popup->subtitleText()->text(), p.subtitle) << p.page;
    EXPECT_EQ(popup->claimable(), p.claim) << p.page;
    EXPECT_EQ(popup->claimButton()->visible(), p.claim) << p.page;
    EXPECT_FALSE(popup->buyVipButton()->visible()) << p.page;
    EXPECT_FALSE(popup->claimVipButton()->visible()) << p.page;
    EXPECT_EQ(popup->dots()->index(), p.page);
    EXPECT_EQ(imagePath(popup->header()), Common::getPath("ui/item/item_box_28.png"));
  }
  // Page 0 hides the button without clearing the flag that page 3 set. On this page claimable()
  // therefore says nothing about what is on screen.
  turn(popup, 0);
  EXPECT_EQ(popup->titleText()->text(), "Pass");
  EXPECT_FALSE(popup->claimButton()->visible());
  EXPECT_TRUE(popup->claimable()) << "page 0 leaves the flag as it was";
  EXPECT_EQ(imagePath(popup->header()), Common::getPath("ui/item/item_box_29.png"));
  // The figures are the list's: they stay while the popup is open.
  turn(popup, 2);
  EXPECT_EQ(popup->subtitleText()->text(), "won 7 {n}");
}

TEST_F(AlertAwordsItemTest, ThePassPageShowsOneOrTwoButtonsByWhetherThePassRuns) {
  struct Case {
    double vip;
    bool running;
  };
  // The month counts from 1, as the 3月 expected below for a 3 shows.
  double now = utcMs(2026, 2, 3, 9, 5);
  clock.setWall(now);
  // The end must lie strictly after the clock: an end equal to now already counts as over, like
  // the one a millisecond earlier and the 0 of a role without a pass.
  for (const auto& c : {Case{0, false}, Case{now - 1, false}, Case{now, false},
                        Case{utcMs(2026, 3, 5, 8, 7), true}}) {
    // The time is set before the popup opens, because the pass page is the first one shown and is
    // laid out from it.
    role()->setVipTime(c.vip);
    auto popup = openWith(fifteen({}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->page(), 0);
    EXPECT_TRUE(popup->buyVipButton()->visible());
    EXPECT_EQ(popup->claimVipButton()->visible(), c.running) << c.vip;
    // Alone, the buy button stands in the middle; with the claim button beside it, it moves left.
    // The claim button keeps its right-hand place even while hidden.
    EXPECT_EQ(popup->buyVipButton()->x(),
              c.running ? AlertAwordsItem::LEFT_X : AlertAwordsItem::MIDDLE_X);
    EXPECT_EQ(popup->claimVipButton()->x(), AlertAwordsItem::RIGHT_X);
    EXPECT_EQ(popup->subtitleText()->text(), c.running ? "until 3月5日 08:07 {time}" : "");
    // Steps back before the next case, so each pass time is read by a fresh opening.
    cc::vyx::velisse::Navigator::flow(cc::vyx::velisse::Navigator::CMD_BACK);
  }
  // These come to 107 and 327. EXPECT_EQ compares doubles exactly, so the constants have to be
  // computed in the same way as here.
  EXPECT_EQ(AlertAwordsItem::LEFT_X, 0.3 * 550 - 58);
  EXPECT_EQ(AlertAwordsItem::RIGHT_X, 0.7 * 550 - 58);
}

TEST_F(AlertAwordsItemTest, ThePassPageShowsItsDescriptionAndRewardsTwoToARow) {
  auto popup = openWith(fifteen({}));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->vipText()->text(), "  A month of gifts");
  EXPECT_EQ(popup->vipCaption()->text(), "Every day");
  // Cash, gold and energy of row "1", as plain chips.
  const auto& chips = popup->vipChips();
  // Three chips are the smallest number that shows the wrap: the second stands 220 to the right,
  // the third returns to the first column, 85 lower.
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[1]->x() - chips[0]->x(), 220);
  EXPECT_EQ(chips[1]->y(), chips[0]->y());
  EXPECT_EQ(chips[2]->x(), chips[0]->x());
  EXPECT_EQ(chips[2]->y() - chips[0]->y(), 85);
  EXPECT_EQ(chips[0]->className(), "cc.vyx.velisse.item::IconItem");
}

TEST_F(AlertAwordsItemTest, AClaimMarksTheLastClaimableRowOfItsIdAndBooksTheReward) {
  // Page 1 with rows in states 2, 0, 0, 1, 1; gift 2 appears twice, both claimable.
  Json list = fifteen({2, 0, 0, 1, 1});
  // The fifth entry is now a second gift 2, so the ids run 1, 2, 3, 4, 2, and rows 1, 2 and 4 are
  // claimable.
  list[4] = gift(2, 0);
  auto popup = openWith(list);
  ASSERT_NE(popup, nullptr);
  turn(popup, 1);
  ASSERT_TRUE(popup->claimButton()->visible());
  click(popup->claimButton());
  auto claims = sent(Command::DAILY_REWARD_KEY);
  ASSERT_EQ(claims.size(), 1u);
  // The claim names the kind of the page, not a gift; the reply says which gift was granted.
  EXPECT_EQ(claims[0]["type"], "1");

  const int cash = money(1);
  // The id arrives as text here and as a number in the next reply, and both must find gift 2. The
  // search runs backwards, so row 4 is marked now and row 1 is left for the second grant.
  reply(Command::DAILY_REWARD_KEY,
        {{"id", "2"}, {"reward", {{"currency", {{{"type", 1}, {"value", 100}}}}}}});
  EXPECT_EQ(popup->rows()[1]->state(), 0) << "searched from the last row";
  EXPECT_EQ(popup->rows()[4]->state(), 2);
  EXPECT_EQ(money(1), cash + 100) << "the reward is in the bag at once";
  EXPECT_TRUE(popup->claimButton()->visible());

  reply(Command::DAILY_REWARD_KEY, {{"id", 2}, {"reward", Json::object()}});
  EXPECT_EQ(popup->rows()[1]->state(), 2);
  EXPECT_TRUE(popup->claimButton()->visible()) << "gift 3 is still claimable";
  // A grant without any reward still marks its row. Gift 3 was the last claimable one of kind 1,
  // so the button goes with it.
  reply(Command::DAILY_REWARD_KEY, {{"id", 3}});
  EXPECT_FALSE(popup->claimButton()->visible());

  // A grant of no claimable row changes none, and its reward still comes.
  reply(Command::DAILY_REWARD_KEY,
        {{"id", 9}, {"reward", {{"currency", {{{"type", 2}, {"value", 5}}}}}}});
  for (const auto& row : popup->rows()) EXPECT_NE(row->id() == 9 && row->state() == 2, true);
  // Gift 9 is in state 1, so its row stays as it is, yet the 5 gold are booked on top of 500.
  EXPECT_EQ(money(2), 505);
  // Nothing claimable on the page: the button sends nothing.
  popup->tapClaim();
  // The handler was called directly because the button is hidden by now, and the count is still
  // the one claim from the start.
  EXPECT_EQ(sent(Command::DAILY_REWARD_KEY).size(), 1u);
  // A refused claim reaches no popup.
  reply(Command::DAILY_REWARD_KEY, {{"error_code", 12}});
  EXPECT_EQ(money(2), 505);
}

TEST_F(AlertAwordsItemTest, BuyingThePassAsksFirstThenShowsItsEndAndTakesItsPrice) {
  clock.setWall(utcMs(2026, 2, 3, 9, 5));
  auto popup = openWith(fifteen({}));
  ASSERT_NE(popup, nullptr);
  click(popup->buyVipButton());
  auto tips = onPopupLayer<AlertVipTip>();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(AlertTip::textOf(tips[0]->data(), "text"), "Buy the pass?");
  ASSERT_NE(tips[0]->chip(), nullptr);
  EXPECT_EQ(tips[0]->chip()->text()->text(), "-300") << "what the purchase takes";
  // The tip's answer is its detail, set before it is removed. Removing it with CANCEL sends
  // nothing; the same steps with ENTER below send the purchase.
  tips[0]->setDetail(vorn::events::CloseEvent::CANCEL);
  tips[0]->remove();
  EXPECT_TRUE(sent(Command::BUY_VIP_KEY).empty());

  click(popup->buyVipButton());
  tips = onPopupLayer<AlertVipTip>();
  // Exactly one tip again: the cancelled one has left the layer and does not pile up under the new
  // one.
  ASSERT_EQ(tips.size(), 1u);
  tips[0]->setDetail(vorn::events::CloseEvent::ENTER);
  tips[0]->remove();
  auto buys = sent(Command::BUY_VIP_KEY);
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0]["id"], "1");

  double end = utcMs(2026, 3, 5, 9, 5);
  reply(Command::BUY_VIP_KEY, {{"vip_end_date", end}});
  EXPECT_EQ(role()->vipTime(), end);
  // The purse held 500 and the pass costs 300. The reply names no price, so the amount comes from
  // the game's own data.
  EXPECT_EQ(money(2), 200) << "the pass's price leaves the bag";
  EXPECT_TRUE(popup->claimVipButton()->visible());
  EXPECT_EQ(popup->buyVipButton()->x(), AlertAwordsItem::LEFT_X);
  EXPECT_EQ(popup->subtitleText()->text(), "until 3月5日 09:05 {time}");
  // The end is told twice, in the open popup's subtitle and in a message box of its own.
  auto texts = boxTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "bought, until 3月5日 09:05"), texts.end());

  // An end that is no number keeps the pass as it was; the price is still paid.
  reply(Command::BUY_VIP_KEY, {{"vip_end_date", "soon"}});
  EXPECT_EQ(role()->vipTime(), end);
  // The second reply takes another 300 from 200. The balance is not held at zero.
  EXPECT_EQ(money(2), -100);
}

TEST_F(AlertAwordsItemTest, ThePassRewardIsClaimedByItsOwnButtonAndTheButtonStays) {
  clock.setWall(utcMs(2026, 2, 3, 9, 5));
  // The end lies about fifteen hours after the clock, so the pass is running and its claim button
  // can be clicked.
  role()->setVipTime(utcMs(2026, 2, 4, 0, 0));
  auto popup = openWith(fifteen({}));
  ASSERT_NE(popup, nullptr);
  click(popup->claimVipButton());
  EXPECT_EQ(sent(Command::REWARD_VIP_KEY).size(), 1u);
  reply(Command::REWARD_VIP_KEY, {{"reward", {{"currency", {{{"type", 1}, {"value", 1000}}}}}}});
  EXPECT_EQ(money(1), 2000);
  // The button depends on the pass running, not on whether the reward was taken, so it is still
  // there after the claim.
  EXPECT_TRUE(popup->claimVipButton()->visible());
}

TEST_F(AlertAwordsItemTest, ARowDrawsByItsStateAndLaysItsChipsOutByTheirNumber) {
  // The fourth state, 7, is none of the known ones: its row takes the plain bar and the cyan name
  // of state 1, but no grey and no mark.
  auto popup = openWith(fifteen({0, 1, 2, 7}));
  ASSERT_NE(popup, nullptr);
  struct Look {
    std::size_t row;
    std::string bar;
    std::uint32_t color;
    bool greyed, mark;
  };
  for (const auto& l : {Look{0, "item_bar_3", AwordsItem::GOLD, false, false},
                        Look{1, "item_bar_2", AwordsItem::CYAN, true, false},
                        Look{2, "item_bar_2", AwordsItem::GOLD, false, true},
                        Look{3, "item_bar_2", AwordsItem::CYAN, false, false}}) {
    const auto& row = popup->rows()[l.row];
    EXPECT_EQ(imagePath(row->bar()), Common::getPath("ui/item/" + l.bar + ".png")) << l.row;
    EXPECT_EQ(row->nameText()->format().color.value_or(0), l.color) << l.row;
    // Grey sits on the content alone, so the bar behind it has to be tested separately.
    EXPECT_EQ(grey(row->content()), l.greyed) << l.row;
    EXPECT_FALSE(grey(row->bar())) << "the bar is never grey";
    EXPECT_EQ(row->mark()->visible(), l.mark) << l.row;
  }
  EXPECT_EQ(popup->rows()[0]->nameText()->text(), "Gift1");
  // Gift 1: cash; gift 2: cash and gold; gift 3: cash, gold and a drink.
  EXPECT_EQ(popup->rows()[0]->chips().size(), 1u);
  EXPECT_EQ(popup->rows()[1]->chips().size(), 2u);
  EXPECT_EQ(popup->rows()[2]->chips().size(), 3u);
  EXPECT_EQ(popup->rows()[1]->chips()[0]->scaleX(), 0.85);
  EXPECT_EQ(popup->rows()[1]->chips()[1]->x(), 335);
  struct Spot {
    int n, i;
    double x;
  };
  // The gap narrows as chips are added: two stand 97 apart, at 238 and 335, while three fit
  // between 206 and 336. Since chipX is static, a row of four can be checked without a gift that
  // has four.
  for (const auto& s : {Spot{1, 0, 301}, Spot{2, 0, 238}, Spot{2, 1, 335}, Spot{3, 0, 206},
                        Spot{3, 2, 336}, Spot{4, 3, 325}})
    EXPECT_EQ(AwordsItem::chipX(s.n, s.i), s.x) << s.n << "/" << s.i;

  // A new state redraws, the same one does not; the claimed row loses its grey.
  const auto& row = popup->rows()[1];
  // The row starts in state 1, so the first call below repeats its state and must cost no drawing;
  // the change to 2 costs exactly one.
  int draws = row->draws();
  row->setState(1);
  EXPECT_EQ(row->draws(), draws);
  row->setState(2);
  EXPECT_EQ(row->draws(), draws + 1);
  EXPECT_FALSE(grey(row->content()));
  // Two and not four: the redraw replaces the old chips and does not add to them.
  EXPECT_EQ(row->chips().size(), 2u) << "the chips are made again";
}

TEST_F(AlertAwordsItemTest, AGiftWithoutItsRowDrawsAnEmptyRowOfNoKind) {
  // Gift 99 has no row in the game's data but is claimable by its state, and it takes the first
  // slot of page 1.
  auto popup = openWith(Json::array({gift(99, 0), gift(1, 1)}));
  ASSERT_NE(popup, nullptr);
  const auto& row = popup->rows()[0];
  EXPECT_EQ(row->type(), 0);
  EXPECT_EQ(row->nameText()->text(), "");
  EXPECT_TRUE(row->chips().empty());
  turn(popup, 1);
  // Gift 1 is in state 1 and gift 99 has kind 0, which does not match page 1, so nothing there can
  // be claimed.
  EXPECT_FALSE(popup->claimButton()->visible()) << "a row of no kind is no page's";
}

}  // namespace
