/*
 * Checks how the columns of a table row are parsed into cost and reward bundles, without building
 * any chips. Cells hold comma-separated entries with colon-separated parts, and the tests fix what
 * happens to duplicates, missing parts, bad numbers and unknown types. The same parsing serves
 * both kinds of bundle, but a few details differ, such as where experience is stored and the level
 * of equipment. A row that yields nothing gives a null pointer, so a result is tested for null
 * before it is used.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ItemData.h"
#include "cc/vyx/velisse/support/Tables.h"

using cc::vyx::velisse::Common;
using namespace cc::vyx::velisse::data;
using velisse_test::row;

// For one currency the first entry counts, so "2:10,2:20" gives 10. If a column and the list both
// name it, the list wins, so 8 replaces 5. Fractions are cut, so 3.7 becomes 3.
TEST(CommonNeed, FirstListEntryOfACurrencyWinsAndTheListBeatsTheColumn) {
  auto need = Common::getNeedData(row({{"need_currency", "2:10,2:20"}}));
  ASSERT_NE(need, nullptr);
  EXPECT_EQ(need->currencys()->gold()->value(), 10);

  need = Common::getNeedData(row({{"need_gold", "5"}, {"need_currency", "2:8"}}));
  EXPECT_EQ(need->currencys()->gold()->value(), 8);

  need = Common::getNeedData(
      row({{"need_cash", "1"}, {"need_crystal", "3.7"}, {"need_magic", "4"}, {"need_honor", "5"}}));
  EXPECT_EQ(need->currencys()->cash()->value(), 1);
  EXPECT_EQ(need->currencys()->crystal()->value(), 3);
  EXPECT_EQ(need->currencys()->honor()->value(), 5);
}

// The last entry of the cell lands at index 0. An entry without its third part, like 3:5, is kept
// with count 0 and not dropped.
TEST(CommonNeed, GoodsAreInReverseCellOrderWithoutSlotIndex) {
  auto need = Common::getNeedData(row({{"need_goods", "1:101:1,2:7:3,3:5"}}));
  ASSERT_NE(need, nullptr);
  const auto& props = need->props()->list();
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(props[0]->type(), 3);
  EXPECT_EQ(props[0]->count(), 0);
  EXPECT_EQ(props[1]->type(), 2);
  EXPECT_EQ(props[1]->id(), 7);
  EXPECT_EQ(props[1]->count(), 3);
  EXPECT_NE(std::dynamic_pointer_cast<ItemData>(props[1]), nullptr);
  auto equip = std::dynamic_pointer_cast<EquipData>(props[2]);
  ASSERT_NE(equip, nullptr);
  EXPECT_EQ(equip->id(), 101);
  // Equipment in a cost only names what is wanted, so it has no oid, level or star.
  EXPECT_EQ(equip->oid(), "");
  EXPECT_EQ(equip->level(), 0);
  EXPECT_EQ(equip->star(), 0);
}

// Empty, zero, negative and non-numeric cells all count as no cost, and columns with other names
// are ignored. With nothing left the result is null, not an empty bundle.
TEST(CommonNeed, RowsWithoutCostsGiveNothing) {
  EXPECT_EQ(Common::getNeedData(nullptr), nullptr);
  EXPECT_EQ(Common::getNeedData(row({{"need_gold", ""},
                                     {"need_cash", "0"},
                                     {"need_currency", "0"},
                                     {"need_goods", ""},
                                     {"need_exp", "0"},
                                     {"tired_point", "0"}})),
            nullptr);
  EXPECT_EQ(Common::getNeedData(row({{"need_gold", "-5"}, {"need_magic", "abc"}})), nullptr);
  EXPECT_EQ(Common::getNeedData(row({{"other", "5"}})), nullptr);
}

// Duplicates are treated by kind: ap and ability keep the first entry, so 1:2 beats 1:9 and 2:40
// beats 2:50, while experience keeps both, last one first. Ability type 9 is skipped without
// losing the entries around it.
TEST(CommonNeed, FlagsChooseTheKinds) {
  auto r = row({{"need_gold", "5"},
                {"need_ap", "1:2,2:4,1:9"},
                {"need_goods", "2:7:1"},
                {"tired_point", "3"},
                {"need_exp", "3:30,3:10"},
                {"need_ability", "2:40,9:1,2:50"}});
  auto onlyCurrencies = Common::getNeedData(r, 1);
  ASSERT_NE(onlyCurrencies, nullptr);
  EXPECT_EQ(onlyCurrencies->currencys()->gold()->value(), 5);
  // Kinds left out by the flags still have their containers, filled with zeros, so they can be
  // read without a null check.
  EXPECT_EQ(onlyCurrencies->aps()->ap()->value(), 0);
  EXPECT_EQ(onlyCurrencies->props()->length(), 0u);
  EXPECT_EQ(onlyCurrencies->tiredPoint(), 0);
  EXPECT_EQ(Common::getNeedData(r, 0), nullptr);

  auto all = Common::getNeedData(r);
  EXPECT_EQ(all->aps()->ap()->value(), 2);
  EXPECT_EQ(all->aps()->aap()->value(), 4);
  EXPECT_EQ(all->tiredPoint(), 3);
  ASSERT_EQ(all->exps()->list().size(), 2u);
  EXPECT_EQ(all->exps()->list()[0]->exp(), 10);
  EXPECT_EQ(all->exps()->list()[1]->exp(), 30);
  // A cost keeps its experience in exp; a reward keeps it in addExp and leaves exp at 0.
  EXPECT_EQ(all->exps()->list()[1]->addExp(), 0);
  EXPECT_EQ(all->abilitys()->acting()->value(), 40);
  EXPECT_EQ(all->props()->length(), 1u);

  // 59 is 63 without bit 4, the tired point. It is the only cost in this row, so nothing is left.
  EXPECT_EQ(Common::getNeedData(row({{"tired_point", "3"}}), 59), nullptr);
}

// The tired_point column has the same name for costs and rewards, so either function reads it. The
// need_ability column belongs to costs alone: here it is ignored, and as the only column it gives
// null.
TEST(CommonReward, RewardColumnsFillARewardBundle) {
  auto reward = Common::getRewardData(row({{"reward_gold", "50"},
                                           {"tired_point", "5"},
                                           {"reward_exp", "2:30"},
                                           {"reward_ap", "3:6"},
                                           {"reward_goods", "1:101:2,3:8:4"},
                                           {"need_ability", "2:40"}}));
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->currencys()->gold()->value(), 50);
  EXPECT_EQ(reward->currencys()->cash()->value(), 0);
  EXPECT_EQ(reward->tiredPoint(), 5);
  EXPECT_EQ(reward->exps()->getExp(2)->addExp(), 30);
  EXPECT_EQ(reward->exps()->getExp(2)->exp(), 0);
  EXPECT_EQ(reward->aps()->pap()->value(), 6);
  EXPECT_EQ(reward->abilitys()->acting()->value(), 0);
  const auto& props = reward->props()->list();
  ASSERT_EQ(props.size(), 2u);
  auto equip = std::dynamic_pointer_cast<EquipData>(props[1]);
  ASSERT_NE(equip, nullptr);
  // Rewarded equipment starts at level 1, unlike the 0 in a cost. The count of 2 is stored as
  // written in the cell.
  EXPECT_EQ(equip->level(), 1);
  EXPECT_EQ(equip->count(), 2);

  auto need = Common::getNeedData(row({{"tired_point", "5"}}));
  ASSERT_NE(need, nullptr);
  EXPECT_EQ(need->tiredPoint(), 5);
  EXPECT_EQ(Common::getRewardData(row({{"need_ability", "2:40"}})), nullptr);
}

// An unknown type drops just its own entry: 9:5 is skipped and 1:3 after it still counts. Goods of
// type 4 add nothing to the list.
TEST(CommonReward, OutOfRangeTypesAreSkipped) {
  auto reward =
      Common::getRewardData(row({{"reward_currency", "9:5,1:3"}, {"reward_goods", "4:1:1"}}));
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->currencys()->cash()->value(), 3);
  EXPECT_EQ(reward->props()->length(), 0u);
}

// Each amount is multiplied by the count, so 3:20 times 2 gives 40, and without a count it is
// taken once. Unlike the bundle functions, an empty list gives an object with zeros and not null.
TEST(CommonCurrencys, ListTimesCount) {
  auto c = Common::getCurrencys("3:20,1:5", 2);
  EXPECT_EQ(c->crystal()->value(), 40);
  EXPECT_EQ(c->cash()->value(), 10);
  EXPECT_EQ(Common::getCurrencys("2:1,2:9")->gold()->value(), 1);
  auto none = Common::getCurrencys("");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->gold()->value(), 0);
}

// Types start at 1, so 0 is outside the range just as 8 is, and both give no value instead of an
// empty name.
TEST(CommonAbilityName, SevenNames) {
  EXPECT_EQ(Common::getAbilityName(1), "歌艺");
  EXPECT_EQ(Common::getAbilityName(7), "亲密");
  EXPECT_EQ(Common::getAbilityName(0), std::nullopt);
  EXPECT_EQ(Common::getAbilityName(8), std::nullopt);
}
