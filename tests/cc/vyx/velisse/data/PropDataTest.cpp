/*
 * Checks how server replies and configuration rows combine into goods, equipment, shop offers and
 * study lines. A reply's team picks the class, parsing then fills the object from the reply, and
 * values such as name and star come from the table row with the same id. The fixture loads those
 * tables before a test body runs, and two tests add one more table of their own before parsing.
 * Expected numbers can therefore be traced back to a row in the fixture or at the top of the test.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ItemData.h"
#include "cc/vyx/velisse/data/MaterialData.h"
#include "cc/vyx/velisse/data/PropListData.h"
#include "cc/vyx/velisse/data/ShopData.h"
#include "cc/vyx/velisse/data/StudyData.h"
#include "cc/vyx/velisse/support/Tables.h"

using cc::vyx::velisse::Common;
using namespace cc::vyx::velisse::data;
using velisse_test::addTable;

namespace {

class Props : public velisse_test::TablesTest {
 protected:
  // Cells are texts, as the parser gets them. Ring leaves several cells blank, so it shows what a
  // missing rate or ability does, while Dress is the row with a special_role above zero.
  void SetUp() override {
    TablesTest::SetUp();
    addTable("sys_equip",
             {"ID", "name", "type", "special_role", "show_type", "star", "ability", "magic_price",
              "exp_rate"},
             {{"101", "Hat", "2", "0", "3", "4", "1:20,3:5", "120", "0.5"},
              {"102", "Ring", "0", "", "", "1", "", "80", ""},
              {"103", "Dress", "1", "5", "1", "3", "", "", ""}});
    addTable("sys_goods", {"ID", "name", "star"}, {{"7", "Cake", "2"}});
    addTable("sys_material", {"ID", "name", "star"}, {{"8", "Silk", "1"}});
    addTable("sys_equip_exp", {"id", "total_exp"}, {{"3", "300"}});
  }

  // The factory only picks the class, so the same reply has to be parsed into the result
  // afterwards. A team without a class gives null, which is passed on for the caller to check.
  static PropDataPtr prop(const char* json) {
    auto j = Json::parse(json);
    auto p = PropData::getPropData(j);
    if (p) p->parse(j);
    return p;
  }
  // A null prop, or one of another class, comes out of the cast as null.
  static EquipDataPtr equip(const char* json) {
    return std::dynamic_pointer_cast<EquipData>(prop(json));
  }
};

}  // namespace

// The team may arrive as a number or as digits in a text: "2" selects the same class as 2 would.
TEST_F(Props, FactoryPicksTheClassByTeam) {
  EXPECT_NE(
      std::dynamic_pointer_cast<EquipData>(PropData::getPropData(Json::parse(R"({"team":1})"))),
      nullptr);
  EXPECT_NE(
      std::dynamic_pointer_cast<ItemData>(PropData::getPropData(Json::parse(R"({"team":"2"})"))),
      nullptr);
  EXPECT_NE(
      std::dynamic_pointer_cast<MaterialData>(PropData::getPropData(Json::parse(R"({"team":3})"))),
      nullptr);
  // An unknown team, zero and a missing key give null rather than a default class.
  for (const char* j : {R"({"team":4})", R"({"team":0})", R"({})"})
    EXPECT_EQ(PropData::getPropData(Json::parse(j)), nullptr) << j;
}

// When both keys are sent, index wins over oid, so the oid is "5" and not "a". The name is taken
// from the row for id 7, so "server name" is dropped in favour of "Cake".
TEST_F(Props, ReplyFieldsThenTableValues) {
  auto p = prop(R"({"team":2,"id":"7","oid":"a","index":5,"count":3,"state":1,"locked":"1",
                    "name":"server name"})");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->id(), 7);
  EXPECT_EQ(p->oid(), "5");
  EXPECT_EQ(p->type(), 2);
  EXPECT_EQ(p->count(), 3);
  EXPECT_EQ(p->state(), 1);
  EXPECT_TRUE(p->locked());
  EXPECT_EQ(p->name(), "Cake");
  EXPECT_EQ(p->star(), 2);

  // Only the value 1 is shown to lock, as a number or text; 2 leaves the prop unlocked.
  EXPECT_FALSE(prop(R"({"team":3,"id":8,"locked":2})")->locked());
  EXPECT_EQ(prop(R"({"team":3,"id":8,"oid":9})")->oid(), "9");
  // With no table row for id 99 the name is empty even though the reply sent one.
  auto missing = prop(R"({"team":3,"id":99,"name":"x"})");
  EXPECT_EQ(missing->name(), "");
  EXPECT_EQ(missing->star(), 0);
}

// equip_id takes precedence over id, so 101 and not 5 selects the Hat row. The extra abilities are
// a flat run of type and value: 2:10 sets acting to 10 and 6:15 sets fame to 15, while the last 7
// has no value after it and adds nothing.
TEST_F(Props, EquipmentKeys) {
  auto e = equip(R"({"team":1,"id":5,"equip_id":101,"ability":"1:20,3:5","level":4,"exp":40,
                     "next_exp":90,"extAbilityBuff":"2:10:6:15:7"})");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id(), 101);
  EXPECT_EQ(e->etype(), 2);
  EXPECT_EQ(e->showType(), 3);
  EXPECT_EQ(e->star(), 4);
  EXPECT_EQ(e->name(), "Hat");
  EXPECT_EQ(e->ability()->singing()->value(), 20);
  EXPECT_EQ(e->ability()->charm()->value(), 5);
  EXPECT_EQ(e->abilityp()->acting()->value(), 10);
  EXPECT_EQ(e->abilityp()->fame()->value(), 15);
  EXPECT_EQ(e->abilityp()->close()->value(), 0);
  EXPECT_EQ(e->level(), 4);
  EXPECT_EQ(e->exp(), 40);
  EXPECT_EQ(e->maxExp(), 90);

  // A level of 0 does not overwrite the 4 already held, and abilities are also accepted as a list
  // of type and level objects.
  e->parse(Json::parse(R"({"level":0,"ability":[{"type":2,"level":8}]})"));
  EXPECT_EQ(e->level(), 4);
  EXPECT_EQ(e->ability()->acting()->value(), 8);

  auto special = equip(R"({"team":1,"id":103})");
  EXPECT_EQ(special->special(), 5);
  EXPECT_EQ(special->etype(), 1);
}

// Copying writes into the ability set the target already owns instead of swapping the pointer, so
// a set fetched before the copy sees the new value 20.
TEST_F(Props, CopyIncludesEquipmentFieldsIntoTheTargetsSets) {
  auto e = equip(R"({"team":1,"id":101,"index":3,"count":1,"ability":"1:20","level":2})");
  EquipData target;
  auto targetSet = target.ability();
  e->copy(target);
  EXPECT_EQ(target.oid(), "3");
  EXPECT_EQ(target.level(), 2);
  EXPECT_EQ(target.etype(), 2);
  EXPECT_EQ(target.ability(), targetSet);
  EXPECT_EQ(targetSet->singing()->value(), 20);

  // A target without equipment fields still receives the shared ones, including type 1, although
  // its own class is the one for team 2.
  ItemData plain;
  e->copy(plain);
  EXPECT_EQ(plain.id(), 101);
  EXPECT_EQ(plain.type(), 1);
}

// At level 1 the worth is just the row's magic_price, 120. Level 3 has a sys_equip_exp row, and
// with 40 exp the Hat gains 171 on top of its price. Ring has a blank exp_rate and still gains 9
// over its 80.
TEST_F(Props, FeedValueOfEquipment) {
  auto e = equip(R"({"team":1,"id":101,"level":1})");
  EXPECT_EQ(Common::getEquipExp(*e), 120);
  e->setLevel(3);
  e->setExp(40);
  EXPECT_EQ(Common::getEquipExp(*e), 291);
  auto ring = equip(R"({"team":1,"id":102,"level":3,"exp":10})");
  EXPECT_EQ(Common::getEquipExp(*ring), 89);
}

// An offer names its goods by team and goods_id. Row 3 has team 0 and so no prop at all, while row
// 4 has a valid team but an id absent from sys_goods, which yields a prop with id 0. Callers have
// to tell these two apart.
TEST_F(Props, ShopOfferReadsItsGoodsRow) {
  addTable("sys_shop", {"id", "type", "effect_time", "price", "team", "goods_id"},
           {{"1", "2", "0", "2:100", "1", "101"},
            {"2", "0", "", "1:5,2:1", "2", "7"},
            {"3", "1", "", "", "0", ""},
            {"4", "1", "", "", "2", "77"}});
  // The row is turned into JSON first, so offers go through the same parse as replies.
  auto offer = [](const char* id) {
    auto s = std::make_shared<ShopData>();
    s->parse(Common::toJson(*Common::getConfigObject("sys_shop", id)));
    return s;
  };
  auto hat = offer("1");
  EXPECT_EQ(hat->id(), 1);
  EXPECT_EQ(hat->type(), 2);
  EXPECT_EQ(hat->price(), "2:100");
  auto e = std::dynamic_pointer_cast<EquipData>(hat->prop());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id(), 101);
  // The shop row has no level, yet equipment on offer reads level 1.
  EXPECT_EQ(e->level(), 1);
  EXPECT_EQ(e->name(), "Hat");
  EXPECT_EQ(e->ability()->singing()->value(), 20);

  auto cake = offer("2");
  EXPECT_EQ(cake->type(), 0);
  EXPECT_EQ(cake->prop()->id(), 7);
  EXPECT_EQ(cake->prop()->name(), "Cake");
  EXPECT_EQ(offer("3")->prop(), nullptr);
  EXPECT_EQ(offer("4")->prop()->id(), 0);
}

// Type 3 with level 2 finds row 301, which replaces the 99 sent by the server. Level 5 has no row,
// so the id falls to 0 instead of keeping the old 301.
TEST_F(Props, StudyLineIdComesFromTheCourseTable) {
  addTable("sys_study_up", {"id", "type", "level"}, {{"301", "3", "2"}});
  StudyData s;
  s.parse(Json::parse(R"({"id":99,"type":3,"level":2,"add_exp":4})"));
  EXPECT_EQ(s.id(), 301);
  EXPECT_EQ(s.addExp(), 4);
  s.parse(Json::parse(R"({"level":5})"));
  EXPECT_EQ(s.id(), 0);
}
