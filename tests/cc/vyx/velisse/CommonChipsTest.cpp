/*
 * Checks how a parsed cost or reward bundle becomes a list of chips: their order, icon path,
 * signed amount and the record each one carries. A table row goes through getNeedData or
 * getRewardData to a bundle, and getNeed or getReward turns that into a list which read() flattens
 * to strings of icon and amount. Making chips also writes to the bundle, since equipment is cut
 * down to one piece, so later checks on the same bundle see the changed count. The lookup tables
 * are filled in SetUp, before a chip is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/IconItem1.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/support/PropTables.h"

using cc::vyx::velisse::Common;
using namespace cc::vyx::velisse::data;
using cc::vyx::velisse::item::IconItem;
using cc::vyx::velisse::item::IconItem1;
using cc::vyx::velisse::item::PropItem;
using velisse_test::row;

namespace {

class CommonChips : public velisse_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    velisse_test::addPropTables();
  }
  // The value text as the chip shows it once built.
  std::string shown(const std::shared_ptr<IconItem>& chip) {
    // The chip goes on the stage before its text is read, because the text may not exist until
    // then. A chip without one gives a marker string, so the comparison fails readably instead of
    // dereferencing null.
    stage->addChild(chip);
    return chip->text() ? chip->text()->text() : "<unbuilt>";
  }
  struct Seen {
    std::string icon;
    std::string value;
  };
  template <class List>
  std::vector<std::string> read(const List& items) {
    std::vector<std::string> out;
    for (const auto& i : items) {
      // The cast tells chips from bag cells, which are PropItem objects. A chip with an empty icon
      // leaves a leading space in its string, as in " -4".
      auto chip = std::dynamic_pointer_cast<IconItem>(i);
      out.push_back(chip ? chip->icon() + " " + shown(chip) : "cell");
    }
    return out;
  }
  template <class T>
  static std::shared_ptr<T> dataOf(const std::shared_ptr<cc::vyx::velisse::item::Item>& chip) {
    return chip->data().template as<T>();
  }
};

}  // namespace

// The order of the columns in the row has no effect. Within the ap pools the type decides, so
// "3:4,2:6,1:1" shows as 1, 2, 3, while goods run from the end of their cell, so 3:8:1 comes
// before 1:101:2. The zero entry 2:0 and the ability column add no chip.
TEST_F(CommonChips, NeedChipsComeInTheOrderOfTheirKinds) {
  auto need = Common::getNeedData(row({{"need_goods", "1:101:2,2:7:3,3:8:1"},
                                       {"need_exp", "1:30,2:0"},
                                       {"tired_point", "3"},
                                       {"need_ap", "3:4,2:6,1:1"},
                                       {"need_ability", "1:3"},
                                       {"need_honor", "2"},
                                       {"need_gold", "5"},
                                       {"need_cash", "10"}}));
  ASSERT_TRUE(need);
  auto chips = Common::getNeed(need);
  ASSERT_TRUE(chips);
  EXPECT_EQ(read(*chips), (std::vector<std::string>{
                              "ui/icon/c_1.png -10", "ui/icon/c_2.png -5", "ui/icon/c_5.png -2",
                              "ui/icon/ap_1.png -1", "ui/icon/ap_2.png -6", "ui/icon/ap_3.png -4",
                              "ui/icon/tp.png -3",
                              "ui/icon/14.png 30",  // experience shows the bare amount
                              "ui/icon/m8.png -1", "ui/icon/g7.png -3",
                              "ui/icon/e101.png -1"  // equipment counts one
                          }));
  const auto& c = *chips;
  // Currencies and the normal pool carry the bundle's own records; the other pools none.
  EXPECT_EQ(dataOf<CurrencyData>(c[0]), need->currencys()->getCurrency(1));
  EXPECT_EQ(dataOf<CurrencyData>(c[2]), need->currencys()->getCurrency(5));
  EXPECT_EQ(dataOf<ApData>(c[3]), need->aps()->getAp(1));
  for (std::size_t i = 4; i < c.size(); ++i) EXPECT_TRUE(c[i]->data().isNull()) << i;
  for (const auto& chip : c) EXPECT_FALSE(std::dynamic_pointer_cast<IconItem1>(chip));
  // The bundle itself now holds one piece of the equipment.
  EXPECT_EQ(need->props()->list().back()->type(), PropData::EQUIP);
  // The cell asked for 1:101:2, so the count was two until getNeed lowered it.
  EXPECT_EQ(need->props()->list().back()->count(), 1);
}

TEST_F(CommonChips, RewardChipsAddAndCarryEveryPool) {
  auto reward = Common::getRewardData(row({{"reward_gold", "50"},
                                           {"reward_ap", "2:5"},
                                           {"tired_point", "5"},
                                           {"reward_exp", "3:30,4:0"},
                                           {"reward_goods", "1:101:2"}}));
  ASSERT_TRUE(reward);
  auto items = Common::getReward(reward, 1);
  ASSERT_TRUE(items);
  EXPECT_EQ(read(*items), (std::vector<std::string>{"ui/icon/c_2.png +50", "ui/icon/ap_2.png +5",
                                                    "ui/icon/tp.png +5", "ui/icon/14.png +30",
                                                    "ui/icon/e101.png +1"}));
  EXPECT_EQ(dataOf<CurrencyData>((*items)[0]), reward->currencys()->getCurrency(2));
  // A reward chip carries the record of pool 2 as well, where a cost chip has it for pool 1 only.
  EXPECT_EQ(dataOf<ApData>((*items)[1]), reward->aps()->getAp(2));
  EXPECT_TRUE((*items)[2]->data().isNull());
  for (const auto& chip : *items) EXPECT_TRUE(std::dynamic_pointer_cast<IconItem1>(chip));
  // The calls in the loop below reuse this bundle after its count has gone from 2 to 1.
  EXPECT_EQ(reward->props()->list()[0]->count(), 1);
  // Any kind but 1 gives the plain chips.
  for (int t : {0, 2, -1}) {
    auto plain = Common::getReward(reward, t);
    ASSERT_TRUE(plain);
    for (const auto& chip : *plain) EXPECT_FALSE(std::dynamic_pointer_cast<IconItem1>(chip)) << t;
  }
}

// The third argument is a sum of bits: 1 stands for currencies, 32 for goods chips and 64 for bag
// cells. So 96 gives both views of the goods and 64 the cells alone. With 127 the six items are
// one cash chip, one ap chip, two goods chips and two cells.
TEST_F(CommonChips, FlagsChooseTheKindsAndBagCellsFollowTheChips) {
  auto reward = Common::getRewardData(
      row({{"reward_cash", "9"}, {"reward_goods", "1:101:2,2:7:3"}, {"reward_ap", "1:2"}}));
  ASSERT_TRUE(reward);
  EXPECT_EQ(read(*Common::getReward(reward, 0, 1)),
            (std::vector<std::string>{"ui/icon/c_1.png +9"}));
  auto withCells = Common::getReward(reward, 0, 96);
  ASSERT_TRUE(withCells);
  EXPECT_EQ(read(*withCells),
            (std::vector<std::string>{"ui/icon/g7.png +3", "ui/icon/e101.png +1", "cell", "cell"}));
  const auto& props = reward->props()->list();
  // The cell points at the bundle's own record, not at a copy, and cells keep the order of the
  // props list.
  EXPECT_EQ(std::dynamic_pointer_cast<PropItem>((*withCells)[2])->prop(), props[0]);
  EXPECT_EQ(std::dynamic_pointer_cast<PropItem>((*withCells)[3])->prop(), props[1]);
  auto onlyCells = Common::getReward(reward, 0, 64);
  ASSERT_TRUE(onlyCells);
  EXPECT_EQ(read(*onlyCells), (std::vector<std::string>{"cell", "cell"}));
  // The cells come with the chips of every other kind too.
  EXPECT_EQ(read(*Common::getReward(reward, 0, 127)).size(), 6u);
}

// Callers can tell the two results apart: a null bundle gives a null list, while a bundle without
// anything to show gives a list that exists and has no elements.
TEST_F(CommonChips, NoBundleIsNothingAndABundleWithNothingToShowIsEmpty) {
  EXPECT_FALSE(Common::getNeed(nullptr));
  EXPECT_FALSE(Common::getReward(nullptr, 0, 127));
  // Ability requirements make no chips.
  auto need = Common::getNeedData(row({{"need_ability", "1:3"}}));
  ASSERT_TRUE(need);
  auto chips = Common::getNeed(need);
  ASSERT_TRUE(chips);
  EXPECT_TRUE(chips->empty());
  auto empty = Common::getReward(std::make_shared<RewardData>(), 0, 127);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // Kinds whose flag is off show nothing even when the bundle holds them.
  auto gold = Common::getNeedData(row({{"need_gold", "5"}}));
  // 62 is 2+4+8+16+32, every chip kind except the currencies in bit 1.
  EXPECT_TRUE(Common::getNeed(gold, 0, 62)->empty());
}

// The bundle is filled by hand because a row holding nothing but zero costs gives no bundle at
// all. The negative ap value is dropped in the same way as the zeros.
TEST_F(CommonChips, AmountsOfZeroShowNothing) {
  auto need = std::make_shared<NeedData>();
  need->currencys()->getCurrency(3)->setValue(0);
  need->aps()->getAp(2)->setValue(-4);
  need->setTiredPoint(0);
  auto exp = std::make_shared<ExpData>(1);
  exp->setExp(0);
  need->exps()->addExp(exp);
  auto goods = PropData::create(PropData::ITEM);
  goods->setId(7);
  goods->setCount(0);
  need->props()->addProp(goods);
  EXPECT_TRUE(Common::getNeed(need)->empty());
}

// Item rows 7 and 9 try to climb out of the icon folder, one with slashes and one with
// backslashes, row 10 has an empty cell and row 99 does not exist. Goods 3:8 looks its icon up
// elsewhere and keeps it. The result is in reverse cell order, hence -5 down to -1.
TEST_F(CommonChips, AnIconCellThatLeavesTheAssetsGivesAChipWithoutAPicture) {
  vorn::data::DataManager::remove("sys_goods");
  velisse_test::addTable("sys_goods", {"ID", "name", "star", "icon_id"},
                         {{"7", "Cake", "1", "../../../save/user"},
                          {"9", "Pie", "1", "..\\..\\secret"},
                          {"10", "Tart", "1", ""}});
  auto need = Common::getNeedData(row({{"need_goods", "2:7:1,2:9:2,2:10:3,2:99:4,3:8:5"}}));
  auto chips = Common::getNeed(need);
  ASSERT_TRUE(chips);
  // A missing row or an empty cell shows no picture either; the amount still shows.
  EXPECT_EQ(read(*chips),
            (std::vector<std::string>{"ui/icon/m8.png -5", " -4", " -3", " -2", " -1"}));
}

// Only a positive gain makes a chip: null, the initial zero and -2 all give nothing. Type 9 lies
// outside the known abilities, so it loses its icon but still shows its amount.
TEST_F(CommonChips, AbilityExperienceChip) {
  EXPECT_FALSE(Common::getAbilityExpItem(nullptr));
  auto exp = std::make_shared<ExpData>(3);
  EXPECT_FALSE(Common::getAbilityExpItem(exp));
  exp->setAddExp(-2);
  EXPECT_FALSE(Common::getAbilityExpItem(exp));
  exp->setAddExp(12);
  auto chip = Common::getAbilityExpItem(exp);
  ASSERT_TRUE(chip);
  EXPECT_FALSE(std::dynamic_pointer_cast<IconItem1>(chip));
  EXPECT_EQ(chip->icon(), "ui/icon/a_3.png");
  EXPECT_EQ(shown(chip), "+12");
  auto unknown = std::make_shared<ExpData>(9);
  unknown->setAddExp(5);
  chip = Common::getAbilityExpItem(unknown);
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->icon(), "");
  EXPECT_EQ(shown(chip), "+5");
}
