// The lists of the bag's popups: the bag's tabs, groups, selection and count; the swap's
// candidates, choice and swap; the upgrade's materials, ticks, totals and feed.
#include "cc/vyx/velisse/item/bag/BagFixture.h"

#include <algorithm>

#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/ui/InfoUI.h"

namespace {

using cc::vyx::velisse::data::PropData;
using cc::vyx::velisse::item::AlertBagItem;
using cc::vyx::velisse::item::AlertPropInfoItem;
using cc::vyx::velisse::item::AlertPropReplaceItem;
using cc::vyx::velisse::item::AlertPropUpItem;
using cc::vyx::velisse::item::PropGrid;

// Helpers that reduce a grid to plain lists of slot indexes and stars, so the tests below can
// compare content and order in one step.
class BagLists : public velisse_test::BagTest {
 protected:
  std::shared_ptr<AlertBagItem> openBag() { return open<AlertBagItem>(Navigator::GAME_INFO_BAG); }

  // The slot indexes of the grid's cells, in display order.
  static std::vector<std::string> indexes(const PropGrid& grid) {
    std::vector<std::string> out;
    for (const auto& cell : grid.cells()) out.push_back(cell->prop()->oid());
    return out;
  }
  static std::vector<int> stars(const PropGrid& grid) {
    std::vector<int> out;
    for (const auto& header : grid.headers()) out.push_back(header->star());
    return out;
  }
};

// --- The bag ------------------------------------------------------------------------------

TEST_F(BagLists, GroupsRunFromFiveStarsDownInReverseListOrderThreeToARow) {
  // Four star-1 pieces make a part-filled second row that still counts whole.
  fillBag(Json::array({piece("1", 1001, {{"state", 1}}), piece("2", 1011), piece("3", 1011),
                       piece("4", 1011), piece("5", 1011), piece("6", 1050), piece("7", 1002),
                       goods("8", 2, 2001, 2), goods("9", 3, 3001, 4)}));
  // A header takes 55 and a row of cells 130. The star-4 and star-2 groups have one row each, 55 +
  // 130 = 185, which puts the third header at 370. The four shoes need two rows, so the star-0
  // header follows at 370 + 55 + 260 = 685 and its cell at 740.
  auto popup = openBag();
  ASSERT_TRUE(popup);
  const auto& grid = popup->grid();
  EXPECT_EQ(stars(grid), (std::vector<int>{4, 2, 1, 0}));
  // Each group in the order the bag's filter gives (the reverse of the list's).
  std::vector<std::string> expected;
  for (int star : {4, 2, 1, 0}) {
    auto group = bag()->list()->getTypeProps(1, star);
    ASSERT_TRUE(group) << star;
    for (const auto& e : *group) expected.push_back(e->oid());
  }
  EXPECT_EQ(indexes(grid), expected);
  EXPECT_EQ(expected.size(), 7u);
  // Entries are counted, not units: seven pieces and two stacks make 9, although the stacks hold 2
  // and 4.
  EXPECT_EQ(popup->countText()->text(), "9/100") << "worn pieces and materials count";

  const auto& h = grid.headers();
  const auto& c = grid.cells();
  EXPECT_DOUBLE_EQ(h[0]->y(), 0);
  EXPECT_DOUBLE_EQ(h[1]->y(), 185);
  EXPECT_DOUBLE_EQ(h[2]->y(), 370);
  EXPECT_DOUBLE_EQ(h[3]->y(), 370 + 55 + 260) << "a part-filled row counts whole";
  struct At {
    std::size_t cell;
    double x, y;
  };
  // Columns are 174 apart, at 3, 177 and 351; the fourth pair of shoes wraps to the next row at
  // 425 + 130 = 555.
  for (auto at : {At{0, 3, 55}, At{2, 3, 425}, At{3, 177, 425}, At{4, 351, 425}, At{5, 3, 555},
                  At{6, 3, 740}}) {
    EXPECT_DOUBLE_EQ(c[at.cell]->x(), at.x) << at.cell;
    EXPECT_DOUBLE_EQ(c[at.cell]->y(), at.y) << at.cell;
    EXPECT_DOUBLE_EQ(c[at.cell]->scaleX(), 0.9);
  }
  for (const auto& cell : c) EXPECT_TRUE(cell->isLock()) << "lock badges on the equipment tab";

  click(popup->goodsTab());
  EXPECT_EQ(popup->tab(), AlertBagItem::GOODS_TAB);
  // The tab is also recorded on the bag itself, which outlives the popup, so a bag popup built
  // later can open on the same tab.
  EXPECT_EQ(bag()->type(), 2);
  EXPECT_EQ(indexes(popup->grid()), (std::vector<std::string>{"8"})) << "materials never listed";
  EXPECT_FALSE(popup->grid().cells()[0]->isLock());
  EXPECT_FALSE(popup->goodsTab()->visible());
  EXPECT_TRUE(popup->equipTab()->visible());
}

TEST_F(BagLists, RowsFarOutsideTheWindowAreHiddenUntilTheListBringsThemNear) {
  // Thirty pieces of one star: ten rows, 1355 high, in a window of 435.
  Json entries = Json::array();
  for (int i = 1; i <= 30; ++i) entries.push_back(piece(std::to_string(i), 1011));
  fillBag(entries);
  auto popup = openBag();
  const auto& cells = popup->grid().cells();
  ASSERT_EQ(cells.size(), 30u);
  auto shown = [&] {
    std::vector<bool> out;
    for (const auto& cell : cells) out.push_back(cell->visible());
    return out;
  };
  // Shown: rows from the top down to 435 + 260.
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->visible(), cells[i]->y() < 435 + PropGrid::SHOWN_MARGIN) << i;
  EXPECT_FALSE(shown().back());
  // Visibility is checked after a frame has run, once the list has been moved. At -900 the row at
  // y 445 ends too early, since 445 + 185 = 630 is below 900 - 260 = 640, while the next row at
  // 575 reaches 760 and is shown.
  popup->grid().list()->contentLayer()->setY(-900);
  frame(16);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    bool near = cells[i]->y() + 130 + 55 > 900 - PropGrid::SHOWN_MARGIN &&
                cells[i]->y() < 900 + 435 + PropGrid::SHOWN_MARGIN;
    EXPECT_EQ(cells[i]->visible(), near) << i;
  }
  EXPECT_TRUE(shown().back());
  EXPECT_FALSE(shown().front());
}

// Materials belong to neither tab but still use up bag space. Two stacks of the same silk count as
// two entries.
TEST_F(BagLists, ABagOfMaterialsShowsBothTabsEmptyAndStillCounts) {
  fillBag(Json::array({goods("1", 3, 3001, 4), goods("2", 3, 3001, 1)}));
  auto popup = openBag();
  EXPECT_TRUE(popup->grid().cells().empty());
  EXPECT_TRUE(popup->grid().headers().empty());
  click(popup->goodsTab());
  EXPECT_TRUE(popup->grid().cells().empty());
  EXPECT_EQ(popup->countText()->text(), "2/100");
}

TEST_F(BagLists, AFirstTapSelectsASecondOpensTheDetailAndARebuildForgetsTheSelection) {
  usualBag();
  auto popup = openBag();
  auto cells = popup->grid().cells();
  click(cells[0]);
  EXPECT_EQ(popup->selected(), cells[0]);
  EXPECT_TRUE(cells[0]->checked());
  click(cells[1]);
  EXPECT_FALSE(cells[0]->checked()) << "one selection at a time";
  EXPECT_TRUE(cells[1]->checked());
  EXPECT_EQ(popupName(), "AlertBagItem");

  // A notification from the bag makes the popup build new cells. The cells fetched before it are
  // no longer those on display, so they have to be fetched again before the next click.
  bag()->notifyObservers();
  EXPECT_EQ(popup->selected(), nullptr);
  cells = popup->grid().cells();
  click(cells[1]);
  EXPECT_EQ(popupName(), "AlertBagItem") << "after a rebuild the first tap selects again";
  // The entry is noted before the second tap, which replaces the bag popup with the detail and
  // hands the entry over through the bag's current prop.
  auto tapped = cells[1]->prop();
  click(cells[1]);
  EXPECT_EQ(popupName(), "AlertPropInfoItem");
  EXPECT_EQ(bag()->current(), tapped);
}

// The detail's close button and the bag's own do different things: the first returns to a newly
// built bag popup that takes its tab from the bag's type, and the second sets that type back to 1,
// so the next opening starts with equipment.
TEST_F(BagLists, TheTabOutlivesTheDetailAndOnlyTheCloseButtonPutsItBack) {
  usualBag();
  auto popup = openBag();
  click(popup->goodsTab());
  auto drink = popup->grid().cells()[0];
  click(drink);
  click(drink);
  auto detail = std::dynamic_pointer_cast<AlertPropInfoItem>(nav()->alert());
  ASSERT_TRUE(detail);
  click(detail->closeButton());
  popup = std::dynamic_pointer_cast<AlertBagItem>(nav()->alert());
  ASSERT_TRUE(popup) << "the detail steps back to a new bag";
  EXPECT_EQ(popup->tab(), AlertBagItem::GOODS_TAB);
  EXPECT_EQ(bag()->current(), nullptr) << "the close cleared the hand-over";

  click(popup->closeButton());
  EXPECT_EQ(bag()->type(), 1);
  EXPECT_EQ(nav()->alert(), nullptr);
  EXPECT_EQ(openBag()->tab(), AlertBagItem::EQUIP_TAB);
}

// --- The swap -----------------------------------------------------------------------------

class Swap : public BagLists {
 protected:
  // Hands over the girl, the piece to be replaced and the bag's current prop before the
  // navigation, in place of the screens a player would come through. Without this hand-over the
  // popup opens as for an empty slot and offers nothing.
  std::shared_ptr<AlertPropReplaceItem> openSwap(const std::string& worn) {
    role()->girls()->setCurrent(girl());
    auto piece = std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(entry(worn));
    role()->girls()->setSelectEquip(piece);
    bag()->setCurrent(piece);
    return open<AlertPropReplaceItem>(Navigator::GAME_INFO_REPLACE);
  }
};

TEST_F(Swap, OffersFreePiecesOfTheSlotFromOneStarUpAndClothesOnlyForHer) {
  usualBag(Json::array({piece("12", 1011)}));
  struct Case {
    const char* worn;
    std::vector<std::string> offered;
  };
  // Clothes: the gown (hers), never the uniform (another girl's) nor the dress itself. Shoes:
  // the locked heels and both pairs but never the star-0 rag.
  for (const auto& c : {Case{"1", {"2"}}, Case{"4", {"12", "5"}}, Case{"6", {}}}) {
    auto popup = openSwap(c.worn);
    ASSERT_TRUE(popup);
    // The order of the cells is not the point here, so the indexes are sorted. They sort as text,
    // which puts "12" before "5". Entry 4 is missing from its own offer because it is the piece
    // being replaced.
    auto shown = indexes(popup->grid());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.offered) << c.worn;
    Navigator::flow(Navigator::CMD_BACK);
  }
}

TEST_F(Swap, TheChosenCandidateShowsItsValuesAndTheSwapGoesToTheGirlInfoScreen) {
  usualBag();
  auto popup = openSwap("1");
  click(popup->swapButton());
  // sent() waits until no request is in flight, so an empty result means that nothing went out,
  // not that it is still on its way.
  EXPECT_TRUE(sent(Command::CHANGE_EQUIP_KEY).empty()) << "nothing chosen, nothing sent";

  auto gown = popup->grid().cells()[0];
  gown->prop()->setCount(1);
  click(gown);
  EXPECT_EQ(popup->chosen(), gown);
  // The gown's ability text "3:60,6:30" has two pairs, hence two chips, and the first shows 60.
  ASSERT_EQ(popup->chips().size(), 2u);
  EXPECT_EQ(popup->chips()[0]->number()->value().value_or(""), "60") << "the value alone";
  EXPECT_LT(popup->chips()[0]->x() + popup->chips()[0]->width(), popup->chips()[1]->x() + 1);
  // Unlike in the bag, a second tap neither opens the detail nor drops the choice.
  click(gown);
  EXPECT_EQ(popup->chosen(), gown) << "tapping the chosen cell changes nothing";

  click(popup->swapButton());
  auto fields = sent(Command::CHANGE_EQUIP_KEY);
  ASSERT_EQ(fields.size(), 1u);
  // cidx names the piece that comes off and nidx the one that goes on.
  EXPECT_EQ(fields[0]["gfId"], "1");
  EXPECT_EQ(fields[0]["cidx"], "1");
  EXPECT_EQ(fields[0]["nidx"], "2");

  // The reply carries the girl's new ability values but names neither piece, so the client itself
  // has to change the slot and both states. The ability's value is taken from level, 61, and not
  // from org_level.
  reply(Command::CHANGE_EQUIP_KEY,
        {{"gf_ability", Json::array({{{"type", 3}, {"level", 61}, {"org_level", 1}}})}});
  EXPECT_EQ(girl()->getEquip(1), entry("2"));
  EXPECT_EQ(entry("1")->state(), 0);
  EXPECT_EQ(entry("2")->state(), 1);
  EXPECT_EQ(girl()->ability()->getAbilityData(3)->value(), 61);
  // All three hand-overs must be cleared, or the next popup would start from a swap that is
  // already done.
  EXPECT_EQ(bag()->current(), nullptr);
  EXPECT_EQ(role()->girls()->current(), nullptr);
  EXPECT_EQ(role()->girls()->selectEquip(), nullptr);
  EXPECT_EQ(rootName(), "InfoUI") << "from the bag's route too";
}

// Opened without a hand-over: the swap button has nothing to send, and closing still needs a
// screen to go to.
TEST_F(Swap, AnEmptySlotOffersNothingAndItsCloseLeadsToTheGirlInfoScreen) {
  usualBag();
  auto popup = open<AlertPropReplaceItem>(Navigator::GAME_INFO_REPLACE);
  EXPECT_TRUE(popup->grid().cells().empty());
  click(popup->swapButton());
  EXPECT_TRUE(sent(Command::CHANGE_EQUIP_KEY).empty());
  click(popup->closeButton());
  EXPECT_EQ(rootName(), "InfoUI");
}

// --- The upgrade --------------------------------------------------------------------------

class Upgrade : public BagLists {
 protected:
  // Passes through the detail first, as the player does, so that the upgrade has a detail of the
  // same piece to return to.
  std::shared_ptr<AlertPropUpItem> openUpgrade(const std::string& index) {
    bag()->setCurrent(entry(index));
    Navigator::flow(Navigator::GAME_INFO_PROP);
    return open<AlertPropUpItem>(Navigator::GAME_INFO_PROPUP);
  }
};

TEST_F(Upgrade, MaterialsAreFreeUnlockedPiecesOfAnySlotButThePieceItself) {
  usualBag();
  auto popup = openUpgrade("2");
  ASSERT_TRUE(popup);
  // Not the worn dress, the locked heels, the star-0 rag or the gown itself; the old piece yes.
  auto shown = indexes(popup->grid());
  // Has to be read before the sort below, which loses the display order.
  EXPECT_EQ(shown[0], "6") << "the star-3 group first";
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "4", "6", "7"}));
  EXPECT_EQ(stars(popup->grid()), (std::vector<int>{3, 2, 1}));
}

TEST_F(Upgrade, TicksAddUpAndAHeaderBoxTicksOrUnticksItsWholeStar) {
  usualBag();
  // A level-3 ring feeds int(80 + (40 + 300 x 1) x 0.9) = 386.
  entry("6")->parse(piece("6", 1031, {{"level", 3}, {"exp", 40}}));
  auto popup = openUpgrade("2");
  EXPECT_EQ(popup->totalText()->text(), "+0");
  click(popup->upgradeButton());
  EXPECT_TRUE(sent(Command::UP_EQUIP_KEY).empty()) << "nothing ticked, nothing sent";

  const auto& cells = popup->grid().cells();  // ring, uniform, then old and shoes
  // The order inside the star-1 group is not assumed, so the shoes are looked up by their index
  // and the old piece is the other cell.
  auto shoes = cells[2]->prop()->oid() == "4" ? cells[2] : cells[3];
  auto old = shoes == cells[2] ? cells[3] : cells[2];
  click(cells[0]);
  click(shoes);
  // The ring's 386 and the shoes' 20 make 406. The cost rate "1:2" doubles that to 812 in cash.
  EXPECT_EQ(popup->totalText()->text(), "+406");
  EXPECT_EQ(popup->cashChip()->text() ? popup->cashChip()->text()->text() : "", "812");

  // The star-1 header: old and shoes; the shoes were ticked by hand.
  auto starOne = popup->grid().headers()[2];
  ASSERT_EQ(starOne->star(), 1);
  // The box ticks what is still unticked and doesn't count the shoes twice: the old piece adds its
  // 30, and 406 becomes 436.
  click(starOne->checkbox());
  EXPECT_TRUE(old->checked() && shoes->checked());
  EXPECT_EQ(popup->totalText()->text(), "+436");
  click(starOne->checkbox());
  EXPECT_FALSE(old->checked() || shoes->checked()) << "hand ticks go too";

  // Leaves one star-1 piece, the uniform and the ring ticked. They are clicked in a different
  // order from the grid's, so the list shows that cell position decides, not the order of the
  // ticks.
  click(cells[3]);
  click(cells[1]);  // the ring is still ticked
  const std::string list = cells[3]->prop()->oid() + ",3,6";
  EXPECT_EQ(popup->tickedList(), list) << "from the last cell to the first";
  click(popup->upgradeButton());
  auto fields = sent(Command::UP_EQUIP_KEY);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]["idx"], "2");
  EXPECT_EQ(fields[0]["list"], list);
}

// The reply describes the upgraded piece alone. The client therefore removes the ticked entries
// itself, 11 less 2 leaving 9, and charges the cash from the experience fed.
TEST_F(Upgrade, TheReplyTakesTheFeedOutAndTheDetailOfThePieceChargesAndPlaysIt) {
  usualBag();
  auto popup = openUpgrade("2");
  for (const auto& cell : popup->grid().cells())
    if (cell->prop()->oid() == "3" || cell->prop()->oid() == "4") click(cell);  // 50 and 20
  // Read before the reply arrives, because the charge is made while the reply is handled and the
  // detail opens.
  const auto cash = bag()->currency()->cash()->value();
  reply(Command::UP_EQUIP_KEY, piece("2", 1002, {{"level", 1}, {"exp", 70}, {"next_exp", 100}}));
  EXPECT_EQ(entry("3"), nullptr);
  EXPECT_EQ(entry("4"), nullptr);
  EXPECT_EQ(bag()->list()->length(), 9u);
  auto detail = std::dynamic_pointer_cast<AlertPropInfoItem>(nav()->alert());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->entry(), entry("2")) << "the same piece";
  EXPECT_EQ(bag()->currency()->cash()->value(), cash - 140) << "(50 + 20) x 2";
  // The bar is compared after the presentation has ended: 70 of the 100 points to the next level
  // give 70 percent.
  playOut(*detail);
  EXPECT_EQ(detail->bar()->percent(), 70);
}

}  // namespace
