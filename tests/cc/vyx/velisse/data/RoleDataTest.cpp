/*
 * Checks the player's role and the characters around it: worn equipment, girls, feature level and
 * the parts a login reply fills. One reply object is handed through the role to its parts, each of
 * which picks its own keys, and a later reply changes only what it carries. Equipment and
 * achievement tables have to be loaded before the objects are built or parsed. The byte form and
 * dispose each cover just one part of the role, the tasks and the bag.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/RoleData.h"
#include "cc/vyx/velisse/data/TouchData.h"
#include "cc/vyx/velisse/support/Tables.h"

using namespace cc::vyx::velisse::data;
using velisse_test::addTable;

namespace {

// The equipment table has no row with slot type 3, and two with slot type 4, so tests can ask for
// an empty slot and swap one piece for another of the same slot.
class Role : public velisse_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    addTable("sys_equip", {"id", "name", "type", "star"},
             {{"101", "Hat", "1", "1"},
              {"102", "Dress", "2", "1"},
              {"104", "Shoes", "4", "1"},
              {"105", "Bag", "4", "2"}});
    addTable("sys_achievement", {"id", "sys_type", "page"}, {{"10", "3", "1"}});
  }

  // Builds an equip reply for the given ids. Pieces get the indexes "e1", "e2" and so on, so each
  // has an oid of its own.
  static Json wearing(std::initializer_list<int> kinds) {
    Json list = Json::array();
    int slot = 0;
    for (int kind : kinds)
      list.push_back({{"team", 1}, {"equip_id", kind}, {"index", "e" + std::to_string(++slot)}});
    return Json{{"equip", list}};
  }

  static std::vector<std::int32_t> kinds(const NpcData& npc) {
    std::vector<std::int32_t> out;
    for (const auto& piece : npc.equips()) out.push_back(piece->id());
    return out;
  }
};

}  // namespace

// The argument is the slot type from the table, not a place in the list: the third piece is found
// under 4. A free slot gives null, as does a character without equipment.
TEST_F(Role, GetEquipFindsTheSlotOrNothing) {
  GirlData girl;
  EXPECT_EQ(girl.getEquip(3), nullptr);
  girl.parse(wearing({101, 102, 104}));
  EXPECT_EQ(girl.getEquip(2)->id(), 102);
  EXPECT_EQ(girl.getEquip(4)->id(), 104);
  // No piece of another slot stands in for a missing one.
  EXPECT_EQ(girl.getEquip(3), nullptr);
  EXPECT_EQ(girl.getEquip(0), nullptr);
}

// Entries of the new list are matched by place. Null at the first place and an item at the second
// leave 101 and 102 worn, and only the third place changes from 104 to 105. The list is not
// shifted to close the gaps.
TEST_F(Role, EquipReplacesPlaceByPlaceAndSkipsWhatIsNotEquipment) {
  NpcData npc;
  npc.parse(wearing({101, 102, 104}));
  npc.parse(Json::parse(R"({"equip":[null,{"team":2,"id":7},{"team":1,"equip_id":105}]})"));
  EXPECT_EQ(kinds(npc), (std::vector<std::int32_t>{101, 102, 105}));
  npc.parse(Json::parse(R"({"gf_name":"Mei","tired_point":"6"})"));
  EXPECT_EQ(npc.name(), "Mei");
  EXPECT_EQ(npc.tiredPoint(), 6);
  // An empty name is not taken, so the earlier one stays.
  npc.parse(Json::parse(R"({"gf_name":""})"));
  EXPECT_EQ(npc.name(), "Mei");
}

// A prop whose oid matches no worn piece changes nothing. A match is replaced at the same place,
// which keeps the order of the other pieces.
TEST_F(Role, ReplaceSwapsTheMatchingPieceOnly) {
  GirlData girl;
  girl.parse(wearing({101, 104}));
  auto fresh = std::make_shared<EquipData>();
  fresh->setId(105);
  PropData stranger;
  stranger.setOid("zz");
  girl.replace(stranger, fresh);
  EXPECT_EQ(kinds(girl), (std::vector<std::int32_t>{101, 104}));
  girl.replace(*girl.equips()[1], fresh);
  EXPECT_EQ(kinds(girl), (std::vector<std::int32_t>{101, 105}));
}

// The id comes from gf_id, as text here. When both ability keys are sent, ability is used: singing
// is 12, not 99.
TEST_F(Role, GirlReadsHerIdAbilitiesAndDates) {
  GirlData girl;
  girl.parse(Json::parse(R"({"gf_id":"2","ability":[{"type":1,"level":12}],
      "gf_ability":"1:99","date_list":{"date_level":[{"date_id":3,"is_active":1}]}})"));
  EXPECT_EQ(girl.id(), 2);
  EXPECT_EQ(girl.ability()->singing()->value(), 12);
  ASSERT_TRUE(girl.dates());
  EXPECT_EQ(girl.dates()->at(0)->id(), 3);

  // Dates stay unset when date_level is missing or empty, so callers must test dates() before
  // using it.
  GirlData plain;
  plain.parse(Json::parse(R"({"date_list":{"other":1}})"));
  EXPECT_FALSE(plain.dates());
  plain.parse(Json::parse(R"({"date_list":{"date_level":[]}})"));
  EXPECT_FALSE(plain.dates());
}

// A girl whose id is already listed is not added again, and a reply that is a single object
// instead of a list is ignored, so the size stays 2.
TEST_F(Role, GirlsAppendAndLookUp) {
  GirlsData girls;
  girls.parse(Json::parse(R"([{"gf_id":1,"gf_name":"A"},{"gf_id":2,"gf_name":"B"}])"));
  ASSERT_EQ(girls.list().size(), 2u);
  EXPECT_EQ(girls.list()[1]->name(), "B");
  auto again = std::make_shared<GirlData>();
  again->setId(2);
  girls.addGirl(again);
  EXPECT_EQ(girls.list().size(), 2u);
  girls.parse(Json::parse(R"({"gf_id":3})"));
  EXPECT_EQ(girls.list().size(), 2u);

  EXPECT_EQ(girls.getGirl(2)->name(), "B");
  // A place outside the list gives null rather than the nearest girl.
  EXPECT_EQ(girls.getGirlIndex(-1), nullptr);
  EXPECT_EQ(girls.getGirlIndex(2), nullptr);
  EXPECT_EQ(girls.getCurrentGirl()->name(), "A");
  // The index is found by the girl object itself. The duplicate has id 2 as well but is not in the
  // list, so the index becomes -1 and there is no current girl until a listed one is set.
  girls.setIndex(girls.list()[1]);
  EXPECT_EQ(girls.index(), 1);
  girls.setIndex(again);
  EXPECT_EQ(girls.index(), -1);
  EXPECT_EQ(girls.getCurrentGirl(), nullptr);
  EXPECT_EQ(GirlsData().getCurrentGirl(), nullptr);
}

// The key starts at 7 to show which replies are ignored. Zero is taken, null and a missing key are
// not, and -1 wraps to 4294967295. The reply's id is not read, because it belongs to the role that
// shares the same object.
TEST_F(Role, FeatureLevelIsUnsigned) {
  const struct {
    const char* reply;
    std::uint32_t key;
  } cases[] = {
      {R"({"fun_key":-1})", 4294967295u}, {R"({"fun_key":"12"})", 12u}, {R"({"fun_key":0})", 0u},
      {R"({"fun_key":null})", 7u},        {R"({"id":3})", 7u},
  };
  for (const auto& c : cases) {
    FunData fun;
    fun.setKey(7);
    fun.parse(Json::parse(c.reply));
    EXPECT_EQ(fun.key(), c.key) << c.reply;
    EXPECT_EQ(fun.id(), 0) << c.reply;
  }
}

TEST_F(Role, LoginReplyFillsEveryPart) {
  RoleData role;
  // The one honor exists before any reply is parsed, built from the sys_achievement row. The reply
  // then only fills in its progress.
  ASSERT_EQ(role.honors()->list().size(), 1u);
  role.parse(Json::parse(R"({"id":9,"name":"Lan","gf_name":"Lan2","lv":3,"code":123456,
      "task":{"list":[{"id":1,"state":1}]},
      "ap":[{"type":1,"value":12,"max_value":100}],
      "fun_key":-1,
      "job":{"cur_job_id":11,"job_level":[{"id":1,"type":2}]},
      "study":{"id":301},
      "gf":[{"gf_id":1,"ability":"2:40"}],
      "vip_end_date":"1700000000000",
      "achieve":{"list":[{"id":10,"count":2}]},
      "date":{"date_id":4},
      "currency":[{"type":2,"value":50}],
      "equip":[{"team":1,"equip_id":101}]})"));
  EXPECT_EQ(role.id(), 9);
  // gf_name wins over name when both are sent, and the numeric code is kept as text.
  EXPECT_EQ(role.name(), "Lan2");
  EXPECT_EQ(role.code(), "123456");
  EXPECT_EQ(role.tasks()->task()->id(), 1);
  EXPECT_EQ(role.ap()->ap()->value(), 12);
  EXPECT_EQ(role.fun()->key(), 4294967295u);
  EXPECT_EQ(role.job()->id(), 11);
  EXPECT_EQ(role.job()->list().size(), 1u);
  EXPECT_EQ(role.study()->id(), 301);
  EXPECT_EQ(role.girls()->getGirl(1)->ability()->acting()->value(), 40);
  // The end time is larger than 32 bits can hold, so it is kept as a real number.
  EXPECT_DOUBLE_EQ(role.vipTime(), 1700000000000.0);
  EXPECT_EQ(role.honors()->getHonor(10)->count(), 2);
  EXPECT_TRUE(role.honors()->getHonor(10)->finished());
  EXPECT_EQ(role.date()->id(), 4);
  EXPECT_EQ(role.bag()->currency()->getCurrency(2)->value(), 50);
  EXPECT_EQ(role.getEquip(1)->id(), 101);
}

// Null, 0 and an empty text do not reset a part, and an empty girls list adds nobody. The feature
// level stays 5 because the second reply has no fun_key.
TEST_F(Role, AbsentOrEmptyKeysLeaveTheirParts) {
  RoleData role;
  role.parse(Json::parse(R"({"task":{"list":[{"id":1}]},"job":{"cur_job_id":11},"fun_key":5,
                             "currency":[{"type":1,"value":10}]})"));
  role.parse(Json::parse(R"({"task":null,"job":0,"study":"","gf":[],"achieve":0,
                             "currency":[{"type":1,"value":30}]})"));
  EXPECT_EQ(role.tasks()->list().size(), 1u);
  EXPECT_EQ(role.job()->id(), 11);
  EXPECT_EQ(role.fun()->key(), 5u);
  EXPECT_TRUE(role.girls()->list().empty());
  // The bag reads every reply.
  EXPECT_EQ(role.bag()->currency()->getCurrency(1)->value(), 30);
}

// Two bytes hold the number of tasks and each task takes ten: 2 + 2 * 10 = 22. The locally set
// tstate survives the round trip. Task 5 is first after loading, although the reply listed 3
// first.
TEST_F(Role, ByteFormIsTheTaskList) {
  RoleData role;
  role.parse(Json::parse(R"({"task":{"list":[{"id":3},{"id":5}]}})"));
  role.tasks()->getTask(3)->setTstate(1);
  ByteBuffer bytes;
  ASSERT_TRUE(role.read(bytes));
  EXPECT_EQ(bytes.length(), 22u);
  RoleData loaded;
  bytes.setPosition(0);
  ASSERT_TRUE(loaded.write(bytes));
  ASSERT_EQ(loaded.tasks()->list().size(), 2u);
  EXPECT_EQ(loaded.tasks()->list()[0]->id(), 5);
  EXPECT_EQ(loaded.tasks()->getTask(3)->tstate(), 1);
}

// Only the bag is emptied. Code that needs a fresh role cannot rely on dispose, since the tasks
// are still there afterwards.
TEST_F(Role, DisposeEmptiesTheBagAndLeavesTheOtherParts) {
  RoleData role;
  role.parse(Json::parse(R"({"task":{"list":[{"id":3}]},
      "goods":[{"team":1,"equip_id":101,"index":"e1"}]})"));
  ASSERT_EQ(role.bag()->list()->length(), 1u);
  role.dispose();
  EXPECT_EQ(role.bag()->list()->length(), 0u);
  EXPECT_EQ(role.tasks()->list().size(), 1u);
}

// Disposing clears the list of outline values, not just the plain fields.
TEST(TouchData, DisposeDropsTheOutline) {
  TouchData zone;
  zone.setArea({"1", "2", "3", "4"});
  zone.setValue(5);
  zone.dispose();
  EXPECT_TRUE(zone.area().empty());
}
