/*
 * Checks the lookups Common offers over configuration tables held by name in DataManager. The
 * fixture registers a small "ui" table and tests add others as they need them. Rows are found by
 * key, by one or two column values, at random among matches, or by numeric type and level. Missing
 * tables, rows and columns give an empty string, null or 0, depending on the lookup.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Tables.h"

using cc::vyx::velisse::Common;
using velisse_test::addTable;

namespace {

class CommonTables : public velisse_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // Each row serves an edge: an empty value, a "0" that must not pass for missing, a key that
    // looks like a number, and an empty kind.
    addTable("ui", {"id", "value", "kind"},
             {{"TIP", "", "a"}, {"OK", "0", "b"}, {"7", "seven", "a"}, {"NO", "no", ""}});
  }
};

}  // namespace

TEST_F(CommonTables, ValueIsEmptyForEveryKindOfMissing) {
  // This row exists with an empty cell, so an empty result alone does not tell a blank from a
  // missing row; getConfigObject does.
  EXPECT_EQ(Common::getConfigValue("ui", "TIP", "value"), "");
  EXPECT_EQ(Common::getConfigValue("ui", "GONE", "value"), "");
  EXPECT_EQ(Common::getConfigValue("ui", "OK", "nocolumn"), "");
  EXPECT_EQ(Common::getConfigValue("nothere", "TIP", "value"), "");
  EXPECT_EQ(Common::getConfigValue("ui", "OK", "value"), "0");
  EXPECT_EQ(Common::getConfigValue("ui", "7", "value"), "seven");
  // Keys compare as exact text, so neither "07" nor " 7" finds "7".
  EXPECT_EQ(Common::getConfigValue("ui", "07", "value"), "");
  EXPECT_EQ(Common::getConfigObject("ui", " 7"), nullptr);
  EXPECT_NE(Common::getConfigObject("ui", "7"), nullptr);
}

TEST_F(CommonTables, ANonTableRegistryEntryIsAMissingTable) {
  // The name is taken, but by a list, so every lookup has to check the type of the entry before
  // using it.
  vorn::data::DataManager::add("assets", std::make_shared<vorn::data::ArrayList>());
  EXPECT_EQ(Common::getConfigAllObject("assets"), nullptr);
  EXPECT_EQ(Common::getConfigObject("assets", "x"), nullptr);
  EXPECT_EQ(Common::getConfigObjects("assets", "kind", "a"), nullptr);
  EXPECT_EQ(Common::getConfigValue("assets", "x", "y"), "");
}

TEST_F(CommonTables, MatchingByColumn) {
  auto rows = Common::getConfigObjects("ui", "kind", "a");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->keys(), (std::vector<std::string>{"TIP", "7"}));
  // Row "NO" has an empty kind, yet an empty wanted value matches nothing. The same holds for the
  // second condition of getConfigKey below, although "TIP" has an empty value.
  EXPECT_EQ(Common::getConfigObjects("ui", "kind", ""), nullptr);
  EXPECT_EQ(Common::getConfigObjects("ui", "kind", "z"), nullptr);
  EXPECT_EQ(Common::getConfigObjects("ui", "nocolumn", ""), nullptr);
  EXPECT_EQ(Common::cellText(*Common::getConfigKeyObject("ui", "kind", "a"), "id"), "TIP");
  EXPECT_EQ(Common::cellText(*Common::getConfigKey("ui", "kind", "a", "value", "seven"), "id"),
            "7");
  EXPECT_EQ(Common::getConfigKey("ui", "kind", "a", "value", ""), nullptr);
  EXPECT_EQ(Common::getConfigKeyObject("ui", "kind", "z"), nullptr);
}

TEST_F(CommonTables, AllObjectIsTheTableItself) {
  addTable("empty", {"id", "v"}, {});
  auto all = Common::getConfigAllObject("empty");
  // A table without rows is still a table; null is kept for one that is not registered.
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->isEmpty());
  EXPECT_TRUE(all->toArray().empty());
  // Both calls give the same object, not copies, so a change made through it would be seen by
  // later lookups.
  EXPECT_EQ(Common::getConfigAllObject("ui"), Common::getConfigAllObject("ui"));
  EXPECT_EQ(Common::getConfigAllObject("nothere"), nullptr);
}

TEST_F(CommonTables, RandomValueAmongMatchingRows) {
  EXPECT_EQ(Common::getConfigRandomValue("ui", "kind", "b", "id"), "OK");
  EXPECT_EQ(Common::getConfigRandomValue("ui", "kind", "b", "nocolumn"), "");
  EXPECT_EQ(Common::getConfigRandomValue("ui", "kind", "z", "id"), "");
  // The draws are random, so only membership is checked; requiring both ids to turn up could fail
  // by chance.
  for (int i = 0; i < 20; ++i) {
    auto v = Common::getConfigRandomValue("ui", "kind", "a", "id");
    EXPECT_TRUE(v == "TIP" || v == "7") << v;
  }
}

TEST_F(CommonTables, TypedLookupsCompareLevelsAsNumbers) {
  EXPECT_EQ(Common::getStudyId(1, 3), 0);
  addTable("sys_study_up", {"id", "type", "level"},
           {{"101", "1", "3.0"}, {"102", "1", "4"}, {"201", "2", "3"}});
  // The cell holds "3.0", which equals 3 as a number but not as text. Row 201 has level 3 as well,
  // so the type must match too.
  EXPECT_EQ(Common::getStudyId(1, 3), 101);
  EXPECT_EQ(Common::getStudyId(2, 3), 201);
  EXPECT_EQ(Common::getStudyId(1, 5), 0);
  EXPECT_EQ(Common::getSkill(1, 1), nullptr);
  addTable("sys_life_skill", {"id", "ability_type", "level"}, {{"9", "4", "2"}});
  ASSERT_NE(Common::getSkill(4, 2), nullptr);
  EXPECT_EQ(Common::getSkill(4, 3), nullptr);
}

TEST_F(CommonTables, RowsInObjectForm) {
  auto json = Common::toJson(*Common::getConfigObject("ui", "TIP"));
  // The empty cell stays as an empty string instead of being dropped.
  EXPECT_EQ(json, cc::vyx::velisse::data::Json::parse(R"({"id":"TIP","value":"","kind":"a"})"));
}
