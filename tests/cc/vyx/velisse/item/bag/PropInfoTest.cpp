// The prop detail: its height, rows and buttons by kind, its chips, the lock, use, re-roll,
// put-on and the upgrade's result, and the chips it owns.
#include "cc/vyx/velisse/item/bag/BagFixture.h"

#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::item::AlertBagItem;
using cc::vyx::velisse::item::AlertPropInfoItem;
using cc::vyx::velisse::item::AlertPropReplaceItem;

// Drives the prop detail from outside: a test fills the bag, opens the detail on one entry by its
// index and team, clicks a button and then delivers the server's answer. A click on its own yields
// a request or another popup, while the bag, the girl and the currency change when the answer
// arrives. A re-roll or an upgrade then runs a presentation that lasts over several frames, so
// charges are checked straight after the answer and the redrawn chips, bar and level after the
// frames have been played. The two helpers read what is on show: flying chips from the popup layer
// and numbers from a row of chips.
class PropInfo : public velisse_test::BagTest {
 protected:
  // The chips on the popup layer now.
  std::vector<std::shared_ptr<cc::vyx::velisse::item::IconItem>> chipsUp() {
    // Looks only at the layer's direct children and tells chips from popups by the cast, so the
    // detail itself, which is no IconItem, is passed over. The result is a snapshot: after frames
    // have run it has to be taken again.
    std::vector<std::shared_ptr<cc::vyx::velisse::item::IconItem>> out;
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto chip =
              std::dynamic_pointer_cast<cc::vyx::velisse::item::IconItem>(layer->getChildAt(i)))
        out.push_back(chip);
    return out;
  }
  static std::vector<std::string> values(
      const std::vector<std::shared_ptr<cc::vyx::velisse::item::IconStateItem>>& chips) {
    // A chip whose number has no value gives "", so the vector keeps one entry per chip and a
    // comparison also checks how many chips there are.
    std::vector<std::string> out;
    for (const auto& chip : chips) out.push_back(chip->number()->value().value_or(""));
    return out;
  }
};

// Walks four entries that differ in team and in the rows they need. Only the two pieces with slot
// buttons offer upgrade, re-roll and put-on; the piece "7" has a lock and a bar but none of the
// three, and the goods entry has the use button and a description instead.
TEST_F(PropInfo, HeightRowsAndButtonsFollowTheKind) {
  usualBag();
  struct Case {
    const char* index;
    int team;
    double height;
    bool slotButtons, use, lock;
  };
  for (const auto& c :
       {Case{"9", 2, 563, false, true, false}, Case{"7", 1, 626, false, false, true},
        Case{"4", 1, 746, true, false, true}, Case{"6", 1, 809, true, false, true}}) {
    auto detail = openDetail(c.index, c.team);
    ASSERT_TRUE(detail) << c.index;
    EXPECT_DOUBLE_EQ(detail->height(), c.height) << c.index;
    // The frame's height counts only once it reports itself cut, which takes some frames, so the
    // condition steps the clock by 1 before each look. The frame is then 32 lower than the popup,
    // for example 563 - 32 = 531 for the drink.
    testsupport::runFramesUntil([&] {
      frame(1);
      return detail->frame()->cut();
    });
    EXPECT_DOUBLE_EQ(detail->frame()->height(), c.height - 32) << c.index;
    EXPECT_EQ(detail->upgradeButton() != nullptr, c.slotButtons) << c.index;
    EXPECT_EQ(detail->rerollButton() != nullptr, c.slotButtons) << c.index;
    EXPECT_EQ(detail->putOnButton() != nullptr, c.slotButtons) << c.index;
    EXPECT_EQ(detail->useButton() != nullptr, c.use) << c.index;
    EXPECT_EQ(detail->lock()->visible(), c.lock) << c.index;
    EXPECT_EQ(detail->bar()->visible(), c.team == 1) << c.index;
    EXPECT_EQ(detail->description() != nullptr, c.team != 1) << c.index;
    // A second full refresh keeps one set of buttons.
    const auto children = detail->numChildren();
    // Notifying without any change makes the detail refresh on the same data; an equal child count
    // shows that old buttons are replaced or kept rather than added to.
    detail->entry()->notifyObservers();
    EXPECT_EQ(detail->numChildren(), children) << c.index;
    click(detail->closeButton());
  }
  auto drink = openDetail("9", 2);
  EXPECT_EQ(drink->description()->text(), "ten energy");
  click(drink->closeButton());
  // A material is described by its own table, never by a goods row of the same id.
  vorn::data::DataManager::remove("sys_material");
  // Both tables are replaced so that the id 3001 exists in each with a different text: "soft
  // cloth" can only come from the material table, "not it" only from the goods table.
  vorn::data::DataManager::remove("sys_goods");
  velisse_test::addTable("sys_material", {"id", "name", "star", "icon_id", "desc"},
                         {{"3001", "Silk", "1", "m3001", "soft cloth"}});
  velisse_test::addTable(
      "sys_goods", {"id", "name", "star", "icon_id", "desc"},
      {{"2001", "Drink", "1", "g2001", "ten energy"}, {"3001", "Other", "1", "g3001", "not it"}});
  EXPECT_EQ(openDetail("11", 3)->description()->text(), "soft cloth");
}

// Checks the static formulas first, with plain numbers, and then the same rules on a whole piece
// whose abilities arrive out of order.
TEST_F(PropInfo, AbilitiesShowTheBaseValueFromLevelTwoAndBuffsEndInPercent) {
  struct Text {
    int value, base, level;
    const char* shown;
  };
  // The base value in brackets appears from level 2 on: 22 over a base of 20 reads "22(20)", while
  // level 1 and level 0 show the value alone.
  for (auto t : {Text{20, 20, 1, "20"}, Text{22, 20, 2, "22(20)"}, Text{5, 0, 0, "5"}})
    EXPECT_EQ(AlertPropInfoItem::abilityText(t.value, t.base, t.level), t.shown);
  struct Bar {
    int exp, maxExp, percent, fillMs;
  };
  // The percent is cut to a whole number and a maximum of 0 gives 0 instead of a division. The
  // fill time is 5 for each percent still lacking: at 33 percent 67 are left, and 67 x 5 = 335; an
  // empty bar takes 500.
  for (auto b : {Bar{50, 100, 50, 250}, Bar{1, 3, 33, 335}, Bar{10, 0, 0, 500}}) {
    EXPECT_EQ(AlertPropInfoItem::percentOf(b.exp, b.maxExp), b.percent);
    EXPECT_EQ(AlertPropInfoItem::fillMs(b.percent), b.fillMs);
  }

  // Type 7 is listed before type 1 on purpose, so the order of the chips shows sorting by type and
  // not the order of arrival. The buff string is read in pairs, 1:5 and 6:12, and each second
  // number becomes a percentage. Experience 30 of 300 puts the bar at 10.
  usualBag(Json::array(
      {piece("20", 1031,
             {{"level", 3},
              {"exp", 30},
              {"next_exp", 300},
              {"extAbilityBuff", "1:5:6:12"},
              {"ability", Json::array({{{"type", 7}, {"level", 26}, {"org_level", 20}},
                                       {{"type", 1}, {"level", 4}, {"org_level", 3}}})}})}));
  auto detail = openDetail("20");
  EXPECT_EQ(values(detail->abilityChips()), (std::vector<std::string>{"4(3)", "26(20)"}))
      << "in ability order";
  EXPECT_EQ(values(detail->buffChips()), (std::vector<std::string>{"+5%", "+12%"}));
  EXPECT_EQ(detail->bar()->percent(), 10);
  EXPECT_EQ(detail->levelChip()->number()->value().value_or(""), "3");
  const auto& chips = detail->abilityChips();
  // The right edge uses the scaled width, since chips may be drawn smaller than their own size.
  EXPECT_LE(chips[0]->x() + chips[0]->width() * chips[0]->scaleX(), chips[1]->x())
      << "chips never cover each other";
}

// The piece is built here and never put in the bag, although it has the index "4" of a piece that
// is there. Being shown as foreign therefore can't rest on the index alone. The popup keeps the
// height of 746 it has for the bag's own "4"; only the buttons and the lock are gone.
TEST_F(PropInfo, AnotherPlayersPieceIsShownReadOnly) {
  usualBag();
  auto foreign = std::make_shared<cc::vyx::velisse::data::EquipData>();
  foreign->parse(piece("4", 1011));
  // The detail takes its piece from the bag's current entry, so this has to be set before the
  // popup opens.
  bag()->setCurrent(foreign);
  auto detail = open<AlertPropInfoItem>(Navigator::GAME_INFO_PROP);
  EXPECT_DOUBLE_EQ(detail->height(), 746);
  EXPECT_FALSE(detail->upgradeButton() || detail->rerollButton() || detail->putOnButton());
  EXPECT_FALSE(detail->lock()->visible());
}

// Piece "5" starts locked. The answer names the index and no new state, so the entry flips
// whatever state it has, and the toggle follows the entry rather than the click.
TEST_F(PropInfo, TheLockIsSentAndTheCentralFlipTurnsTheToggle) {
  usualBag();
  auto detail = openDetail("5");
  EXPECT_TRUE(detail->lock()->locked());
  click(detail->lock());
  auto fields = sent(Command::LOCK_EQUIP_KEY);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]["idx"], "5");
  EXPECT_TRUE(detail->lock()->locked()) << "nothing changes before the reply";
  reply(Command::LOCK_EQUIP_KEY, {{"idx", "5"}});
  EXPECT_FALSE(entry("5")->locked());
  EXPECT_FALSE(detail->lock()->locked());
}

// Follows one re-roll of the worn piece from click to end. Gold and the girl's levels change as
// soon as the answer is in; the ability chips are redrawn during the presentation, so they are
// read after it.
TEST_F(PropInfo, ARerollChargesAtOnceFliesItsChipAndRedrawsTheInformation) {
  usualBag();
  auto told = listenToRole();
  auto detail = openDetail("1");
  click(detail->rerollButton());
  reply(Command::FLUSH_ABILITY_EQUIP_KEY,
        piece("1", 1001,
              {{"state", 1},
               {"ability", Json::array({{{"type", 2}, {"level", 9}, {"org_level", 9}},
                                        {{"type", 3}, {"level", 0}, {"org_level", 0}},
                                        {{"type", 5}, {"level", 0}, {"org_level", 0}}})},
               {"gf_ability", Json::array({{{"type", 2}, {"level", 10}, {"org_level", 1}}})}}));
  // The usual bag holds 100 gold, so 80 is left before a single frame of the flight has run.
  EXPECT_EQ(bag()->currency()->gold()->value(), 80) << "20 gold off at once";
  ASSERT_EQ(chipsUp().size(), 1u);
  const auto W = vorn::system::System::app()->width();
  const auto H = vorn::system::System::app()->height();
  // The chip starts in the middle of the app, its place rounded down to whole pixels, with 140 x
  // 55 taken as its size.
  EXPECT_DOUBLE_EQ(chipsUp()[0]->x(), std::floor((W - 140) / 2));
  EXPECT_DOUBLE_EQ(chipsUp()[0]->y(), std::floor((H - 55) / 2));
  EXPECT_EQ(girl()->ability()->getAbilityData(2)->value(), 10) << "the wearer's levels";
  EXPECT_TRUE(detail->presenting());

  click(detail->rerollButton());
  // The count is still 1 because the second click came while the detail was presenting. The lock
  // is not held back by that state.
  EXPECT_EQ(sent(Command::FLUSH_ABILITY_EQUIP_KEY).size(), 1u) << "a re-roll under way waits";
  click(detail->lock());
  EXPECT_EQ(sent(Command::LOCK_EQUIP_KEY).size(), 1u) << "the lock acts at once";

  playOut(*detail);
  EXPECT_TRUE(chipsUp().empty());
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_gold"), 1);
  // Of the three abilities in the answer only the one at 9 gets a chip; the two at level 0 are
  // left out. Cell and information layer must be back at full alpha, or the piece would stay faded
  // after the flight.
  EXPECT_EQ(values(detail->abilityChips()), (std::vector<std::string>{"9"}));
  EXPECT_DOUBLE_EQ(detail->cell()->alpha(), 1);
  EXPECT_DOUBLE_EQ(detail->infoLayer()->alpha(), 1);
}

// The mirror case of the paid re-roll: without a price no gold is taken and no chip flies, and
// since nobody wears the piece the answer's 5:99 must not reach the girl. The abilities come as a
// "type:level" string here instead of an array, and 5:14 still ends up as the chip "14".
TEST_F(PropInfo, ARerollWithoutAPriceFadesOnlyAndAFreePieceLeavesTheGirlAlone) {
  usualBag();
  const auto before = girl()->ability()->getAbilityData(5)->value();
  auto detail = openDetail("4");  // the shoes cost "" to re-roll
  reply(Command::FLUSH_ABILITY_EQUIP_KEY,
        piece("4", 1011, {{"ability", "5:14"}, {"gf_ability", "5:99"}}));
  EXPECT_EQ(bag()->currency()->gold()->value(), 100);
  EXPECT_TRUE(chipsUp().empty());
  EXPECT_EQ(girl()->ability()->getAbilityData(5)->value(), before);
  playOut(*detail);
  EXPECT_EQ(values(detail->abilityChips()), (std::vector<std::string>{"14"}));
}

// Listeners wait for the key "tween_gold" to show the new amount, so a popup closed during the
// flight has to send it while closing. It must also drop the flight itself, or the key would come
// a second time.
TEST_F(PropInfo, ClosingMidWayTakesTheChipsOffAndSendsTheirKeys) {
  usualBag();
  auto told = listenToRole();
  auto detail = openDetail("1");
  reply(Command::FLUSH_ABILITY_EQUIP_KEY, piece("1", 1001, {{"state", 1}}));
  // One frame puts the flight under way without finishing it, so the close below really falls in
  // the middle.
  frame(20);
  ASSERT_EQ(chipsUp().size(), 1u);
  click(detail->closeButton());
  EXPECT_TRUE(chipsUp().empty());
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_gold"), 1);
  // Another 100 frames of 20 go far beyond the close, giving a tween left running the chance to
  // send its key again.
  for (int i = 0; i < 100; ++i) frame(20);
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_gold"), 1) << "once";
}

// Opens the bag first so that the detail has a popup to step back to. The drink starts with a
// count of 3, and the answers hold only the reward, so the item to count down is the one the
// detail shows.
TEST_F(PropInfo, UsingTheLastDrinkStepsBackToABagWithoutIt) {
  usualBag();
  Navigator::flow(Navigator::GAME_INFO_BAG);
  auto detail = openDetail("9", 2);
  click(detail->useButton());
  EXPECT_EQ(sent(Command::USE_ITEM_KEY)[0]["idx"], "9");
  // With 2 and then 1 left the detail stays open; only the third answer, which takes the count to
  // 0, removes the entry and steps back.
  for (int left : {2, 1}) {
    reply(Command::USE_ITEM_KEY,
          {{"reward", {{"ap", Json::array({{{"type", 1}, {"value", 10}}})}}}});
    EXPECT_EQ(entry("9", 2)->count(), left);
    EXPECT_EQ(popupName(), "AlertPropInfoItem");
  }
  reply(Command::USE_ITEM_KEY, {{"reward", {{"ap", Json::array({{{"type", 1}, {"value", 10}}})}}}});
  EXPECT_EQ(entry("9", 2), nullptr);
  auto bagPopup = std::dynamic_pointer_cast<AlertBagItem>(nav()->alert());
  ASSERT_TRUE(bagPopup);
  // The drink would be listed under the goods tab, so the cells are searched after switching to
  // it.
  click(bagPopup->goodsTab());
  for (const auto& cell : bagPopup->grid().cells()) EXPECT_NE(cell->prop()->oid(), "9");
}

// --- Put on and swap from the detail ------------------------------------------------------

TEST_F(PropInfo, APieceFromTheBagFillsAnEmptySlotAndTakesNothingOff) {
  usualBag();
  Navigator::flow(Navigator::GAME_INFO_BAG);
  auto detail = openDetail("4");
  click(detail->putOnButton());
  auto fields = sent(Command::CHANGE_EQUIP_KEY);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]["gfId"], "1");
  EXPECT_EQ(fields[0]["cidx"], "") << "she wears no shoes, so nothing comes off";
  EXPECT_EQ(fields[0]["nidx"], "4");
  reply(Command::CHANGE_EQUIP_KEY, {{"gf_ability", "5:11"}});
  EXPECT_EQ(girl()->getEquip(2), entry("4"));
  EXPECT_EQ(girl()->getEquip(1)->oid(), "1") << "the clothes stay on";
  EXPECT_EQ(entry("1")->state(), 1);
  EXPECT_EQ(entry("4")->state(), 1);
  EXPECT_EQ(girl()->ability()->getAbilityData(5)->value(), 11);
  EXPECT_EQ(popupName(), "AlertBagItem");
  EXPECT_EQ(bag()->current(), nullptr);
}

// Piece "2" belongs in the slot that "1" occupies, so the request names both. The girl still has
// one piece after the answer, and the two states have changed places: 0 for the piece taken off, 1
// for the new one.
TEST_F(PropInfo, APieceFromTheBagTakesThePlaceOfWhatSheWearsThere) {
  usualBag();
  auto detail = openDetail("2");
  click(detail->putOnButton());
  auto fields = sent(Command::CHANGE_EQUIP_KEY);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]["cidx"], "1");
  EXPECT_EQ(fields[0]["nidx"], "2");
  reply(Command::CHANGE_EQUIP_KEY, {{"gf_ability", "3:61"}});
  EXPECT_EQ(girl()->getEquip(1), entry("2"));
  EXPECT_EQ(girl()->equips().size(), 1u);
  EXPECT_EQ(entry("1")->state(), 0);
  EXPECT_EQ(entry("2")->state(), 1);
}

// For a piece she already wears the same button sends nothing. It sets the current girl, the
// selected piece and the bag's current entry, which the swap popup finds when it opens.
TEST_F(PropInfo, AWornPieceFromTheBagOpensTheSwapWithHerAndThePieceHandedOver) {
  usualBag();
  auto detail = openDetail("1");
  click(detail->putOnButton());
  EXPECT_EQ(popupName(), "AlertPropReplaceItem");
  EXPECT_EQ(role()->girls()->current(), girl());
  EXPECT_EQ(role()->girls()->selectEquip(), entry("1"));
  EXPECT_EQ(bag()->current(), entry("1"));
  EXPECT_TRUE(sent(Command::CHANGE_EQUIP_KEY).empty());
}

// --- The upgrade's result -----------------------------------------------------------------

TEST_F(PropInfo, AnUpgradeResultChargesFliesTheCashAndFillsTheBarOncePerLevel) {
  usualBag(Json::array({piece("20", 1011, {{"level", 1}, {"exp", 60}, {"next_exp", 100}})}));
  auto told = listenToRole();
  auto detail = openDetail("20");
  auto reply = piece("20", 1011, {{"level", 3}, {"exp", 150}, {"next_exp", 600}});
  reply["addExp"] = 490;
  reply["delcash"] = 980;
  detail->readDatas(Command::UP_EQUIP_KEY, valueOf(reply));
  EXPECT_EQ(bag()->currency()->cash()->value(), 20);
  ASSERT_EQ(chipsUp().size(), 1u);
  EXPECT_DOUBLE_EQ(chipsUp()[0]->y(), 105);
  ASSERT_TRUE(detail->expLabel());
  EXPECT_EQ(detail->levelChip()->number()->value().value_or(""), "1")
      << "the old level until the bars fill";
  EXPECT_EQ(detail->bar()->percent(), 60);

  std::vector<std::string> levels;
  // The limit of 500 frames ends the test even if the presentation never does. A level is noted
  // only when it differs from the last one, so "1", "2", "3" proves that the bar passes through
  // level 2 and doesn't jump to 3.
  for (int i = 0; i < 500 && detail->presenting(); ++i) {
    frame(20);
    auto shown = detail->levelChip()->number()->value().value_or("");
    if (levels.empty() || levels.back() != shown) levels.push_back(shown);
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3"}));
  // 150 of 600 is 25 percent, and the label with the gained experience is gone by now.
  EXPECT_EQ(detail->bar()->percent(), 25);
  EXPECT_FALSE(detail->expLabel());
  EXPECT_EQ(std::count(told->keys.begin(), told->keys.end(), "tween_cash"), 1);
  EXPECT_TRUE(chipsUp().empty());
}

// The answer leaves out the level, so the piece keeps its 2, and 150 of 300 puts the bar at 50.
// With 0 for both gain and cash there is neither a label nor a flying chip.
TEST_F(PropInfo, AnUpgradeWithoutALevelOrCashSetsTheBarAtOnce) {
  usualBag(Json::array({piece("20", 1011, {{"level", 2}, {"exp", 10}, {"next_exp", 300}})}));
  auto detail = openDetail("20");
  Json reply = {{"index", "20"}, {"exp", 150}, {"next_exp", 300}, {"addExp", 0}, {"delcash", 0}};
  detail->readDatas(Command::UP_EQUIP_KEY, valueOf(reply));
  EXPECT_TRUE(chipsUp().empty());
  EXPECT_FALSE(detail->expLabel());
  EXPECT_EQ(bag()->currency()->cash()->value(), 1000);
  playOut(*detail);
  EXPECT_EQ(detail->bar()->percent(), 50);
  EXPECT_EQ(detail->levelChip()->number()->value().value_or(""), "2");
}

// --- Bad input ----------------------------------------------------------------------------

TEST_F(PropInfo, NothingHandedOverOrRepliesThatDoNotFitChangeNothing) {
  usualBag();
  auto empty = open<AlertPropInfoItem>(Navigator::GAME_INFO_PROP);
  ASSERT_TRUE(empty);
  // The answers go straight to readDatas, so the popup itself has to cope with having no piece for
  // all four commands.
  for (int cmd : {Command::CHANGE_EQUIP_KEY, Command::FLUSH_ABILITY_EQUIP_KEY,
                  Command::USE_ITEM_KEY, Command::UP_EQUIP_KEY})
    empty->readDatas(cmd, valueOf(Json::object()));
  EXPECT_FALSE(empty->presenting());
  click(empty->closeButton());
  EXPECT_EQ(nav()->alert(), nullptr);

  auto detail = openDetail("1");
  const auto level = girl()->ability()->getAbilityData(3)->value();
  for (const Json& odd : {Json("oops"), Json(5), Json::array({nullptr, "x", 3})}) {
    reply(Command::FLUSH_ABILITY_EQUIP_KEY, {{"gf_ability", odd}});
    // Plays out whatever the answer may have started, so the next one doesn't meet a re-roll under
    // way.
    playOut(*detail);
  }
  EXPECT_EQ(girl()->ability()->getAbilityData(3)->value(), level);
  // An upgrade reply about another slot is not about this piece.
  Json other = piece("4", 1011, {{"level", 5}});
  // The answer carries index "4" while the detail shows "1"; its level 5 must not be taken over,
  // so the shown piece stays at level 1.
  detail->readDatas(Command::UP_EQUIP_KEY, valueOf(other));
  EXPECT_FALSE(detail->presenting());
  EXPECT_EQ(std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(entry("1"))->level(), 1);
}

}  // namespace
