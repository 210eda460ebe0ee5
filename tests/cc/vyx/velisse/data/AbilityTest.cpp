/*
 * Covers the ability records: a single ability, the set of seven slots and the list of experience
 * gains. The tests pin down which of several entries wins, what partial or malformed JSON leaves
 * untouched, and whether parse and copy write into existing objects or replace them, which matters
 * to code that holds a pointer to a slot.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/AbilitysData.h"
#include "cc/vyx/velisse/data/ExpListData.h"

using namespace cc::vyx::velisse::data;

namespace {

// Index i holds the level of type i + 1.
std::vector<std::int32_t> levels(const AbilitysData& a) {
  std::vector<std::int32_t> out;
  for (const auto& slot : a.getAbilitys()) out.push_back(slot->value());
  return out;
}

}  // namespace

TEST(AbilityData, ParseReadsEveryKeyWhenPresent) {
  AbilityData a;
  // A level given as text is read like a number. The percentage is cut, not rounded: 30 * 100 / 70
  // = 42.8 gives 42.
  a.parse(Json::parse(R"({"id":2,"type":3,"level":"20","exp":30,"next_exp":70,"org_level":18})"));
  EXPECT_EQ(a.id(), 2);
  EXPECT_EQ(a.type(), 3);
  EXPECT_EQ(a.value(), 20);
  EXPECT_EQ(a.ovalue(), 18);
  EXPECT_EQ(a.percent(), 42);
  // Keys that are absent keep their values, and a next_exp of 0 gives 0 % instead of a division by
  // zero.
  a.parse(Json::parse(R"({"next_exp":0})"));
  EXPECT_EQ(a.percent(), 0);
  EXPECT_EQ(a.value(), 20);
}

TEST(AbilityData, CopyLeavesTheTargetsId) {
  AbilityData a(4), b;
  a.setId(7);
  a.setValue(9);
  b.setId(1);
  // The copy runs from a into b, the argument.
  a.copy(b);
  EXPECT_EQ(b.id(), 1);
  EXPECT_EQ(b.type(), 4);
  EXPECT_EQ(b.value(), 9);
}

TEST(AbilitysData, TextPairsLaterWins) {
  AbilitysData a;
  a.parse(Json("3:20,5:7,3:25"));
  EXPECT_EQ(levels(a), (std::vector<std::int32_t>{0, 0, 25, 0, 7, 0, 0}));
}

TEST(AbilitysData, ListEntriesEarlierWins) {
  AbilitysData a;
  // The opposite of the text form: here the first entry of a type stays.
  a.parse(Json::parse(R"([{"type":3,"level":20},{"type":3,"level":25}])"));
  EXPECT_EQ(a.charm()->value(), 20);
}

TEST(AbilitysData, OutOfRangeAndMalformedInputsChangeNothing) {
  // Types run from 1 to 7, so 8 and 0 fall outside; the rest lack a level or a type, or are
  // neither text nor a list.
  for (const char* json : {R"("8:10")", R"("")", R"("0:5")", R"("3")", R"(12)", R"({"type":3})",
                           R"([{"type":8,"level":1},{"level":4}])"}) {
    AbilitysData a;
    a.parse(Json::parse(json));
    EXPECT_EQ(levels(a), std::vector<std::int32_t>(7, 0)) << json;
  }
  AbilitysData a;
  // Parts after the second are ignored.
  a.parse(Json("3:20:99"));
  EXPECT_EQ(a.charm()->value(), 20);
}

TEST(AbilitysData, SlotsAreFoundByPlaceAfterInitialize) {
  AbilitysData a;
  a.setAbility(2, 11);
  a.initialize();
  ASSERT_NE(a.getAbilityData(2), nullptr);
  EXPECT_EQ(a.getAbilityData(2), a.acting());
  // The slot's type is 0 after initialize, so a lookup that compared types would not find it.
  EXPECT_EQ(a.acting()->type(), 0);
  EXPECT_EQ(a.getAbilityData(0), nullptr);
  EXPECT_EQ(a.getAbilityData(8), nullptr);
}

TEST(AbilitysData, CopyFillsTheTargetsOwnSlots) {
  AbilitysData a, b;
  a.setAbility(6, 40);
  auto fame = b.fame();
  a.copy(b);
  EXPECT_EQ(b.fame(), fame);
  // The pointer taken before the copy sees the new level, because the slot was filled and not
  // exchanged.
  EXPECT_EQ(fame->value(), 40);
  EXPECT_NE(a.fame(), b.fame());
}

TEST(ExpListData, ParseReplacesPlaceByPlace) {
  ExpListData l;
  l.parse(Json::parse(R"([{"type":1,"add_exp":5},{"type":2},{"type":3}])"));
  auto third = l.list()[2];
  // A shorter list overwrites the places it has and leaves the later ones, with their objects, as
  // they were.
  l.parse(Json::parse(R"([{"type":4,"add_exp":9}])"));
  ASSERT_EQ(l.list().size(), 3u);
  EXPECT_EQ(l.list()[0]->type(), 4);
  EXPECT_EQ(l.list()[0]->addExp(), 9);
  EXPECT_EQ(l.list()[2], third);
}

TEST(ExpListData, LookupFromTheEndAndRemoval) {
  ExpListData l;
  auto a = std::make_shared<ExpData>(1);
  auto b = std::make_shared<ExpData>(1);
  l.addExp(a);
  l.addExp(b);
  EXPECT_EQ(l.getExp(1), b);
  EXPECT_EQ(l.getExp(2), nullptr);
  // Removal goes by identity: another object of the same type takes nothing out.
  l.removeExp(std::make_shared<ExpData>(1));
  EXPECT_EQ(l.list().size(), 2u);
  l.removeExp(b);
  EXPECT_EQ(l.getExp(1), a);
  l.initialize();
  EXPECT_TRUE(l.list().empty());
}
