/*
 * Checks the ordered prop list and the bag built on it: sorting, filtering, lookup, and merging or
 * removing whole lists of gains and costs. An entry is matched by slot index together with team,
 * and entries without a slot index are matched by kind. The bag holds the very pointers given to
 * addProp, so tests watch counts change through them, whereas addPropList stores copies. Tables
 * must be in place before props are made, because slot type and star are read from them.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/ItemData.h"
#include "cc/vyx/velisse/support/Tables.h"

using namespace cc::vyx::velisse::data;
using velisse_test::addTable;

namespace {

class Bag : public velisse_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // Slot types: 11 -> 2, 12 -> 0, 13 -> 3, 14 -> 1, 15 -> 4.
    addTable(
        "sys_equip", {"ID", "type", "star"},
        {{"11", "2", "3"}, {"12", "0", "3"}, {"13", "3", "3"}, {"14", "1", "1"}, {"15", "4", "3"}});
    addTable("sys_goods", {"ID", "star"}, {{"5", "0"}, {"7", "0"}, {"9", "0"}, {"12", "0"}});
    addTable("sys_role", {"id", "bag_size"}, {{"1", "120"}});
  }

  // An empty oid leaves the index key out, which is how tests build rewards and costs that have no
  // slot index. The result is used unchecked, so team must be 1, 2 or 3.
  static PropDataPtr make(std::int32_t team, std::int32_t id, const std::string& oid,
                          std::int32_t count = 1) {
    Json j = {{"team", team}, {"id", id}, {"count", count}};
    if (!oid.empty()) j["index"] = oid;
    auto p = PropData::getPropData(j);
    p->parse(j);
    return p;
  }

  // Reduces a list to its ids so that order and content can be compared in one expectation.
  static std::vector<std::int32_t> ids(const PropListData::List& list) {
    std::vector<std::int32_t> out;
    for (const auto& p : list) out.push_back(p->id());
    return out;
  }
  static std::vector<std::string> oids(const PropListData::List& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p->oid());
    return out;
  }
};

}  // namespace

// Two entries stay as they were added, 5 then 9. With a third the list is ordered by descending
// id, 9, 7, 5. Tests that expect insertion order rely on staying below three entries.
TEST_F(Bag, SortStartsAtThreeEntries) {
  PropListData two;
  two.addProp(make(2, 5, "a"));
  two.addProp(make(2, 9, "b"));
  two.sort();
  EXPECT_EQ(ids(two.list()), (std::vector<std::int32_t>{5, 9}));

  PropListData three;
  for (auto id : {5, 9, 7}) three.addProp(make(2, id, std::to_string(id)));
  three.sort();
  EXPECT_EQ(ids(three.list()), (std::vector<std::int32_t>{9, 7, 5}));
}

// The id is compared first, descending: 15, then the four entries with 12, then 11. Equipment goes
// ahead of other props only within equal ids, so ring leads the 12s, and the items and the
// material behind it keep the order they were added in.
TEST_F(Bag, SortPutsEquipmentFirstBySlotWeightAndKeepsItemOrder) {
  PropListData l;
  l.addProp(make(2, 12, "item-a"));
  l.addProp(make(1, 12, "ring"));  // slot 0
  l.addProp(make(3, 12, "mat"));
  l.addProp(make(2, 12, "item-b"));
  l.addProp(make(1, 11, "hat"));   // slot 2
  l.addProp(make(1, 15, "four"));  // slot 4
  l.sort();
  EXPECT_EQ(oids(l.list()),
            (std::vector<std::string>{"four", "ring", "item-a", "mat", "item-b", "hat"}));

  // Giving all pieces id 1 after parsing removes the id from the comparison but keeps the slot
  // type already read. What remains is the slot order 3, 2, 1, 0, 4, so type 4 comes last despite
  // being the largest number.
  PropListData same;
  for (auto id : {12, 11, 13, 14, 15}) {
    auto p = make(1, id, std::to_string(id));
    p->setId(1);
    same.addProp(p);
  }
  same.sort();
  EXPECT_EQ(oids(same.list()), (std::vector<std::string>{"13", "11", "14", "12", "15"}));
}

// Counts 1, 2 and 3 of the same id add up to 6 in a separate object. Setting that sum to 0 must
// not reach the list, whose first entry still has 1. An id that is not held gives null, not a prop
// with count 0.
TEST_F(Bag, GetPropSumsIntoANewProp) {
  PropListData l;
  for (auto c : {1, 2, 3}) l.addProp(make(2, 12, std::to_string(c), c));
  auto sum = l.getProp(12);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->count(), 6);
  EXPECT_EQ(sum->type(), 2);
  sum->setCount(0);
  EXPECT_EQ(l.list()[0]->count(), 1);
  EXPECT_EQ(l.getProp(13), nullptr);
}

// Results come out last added first. When nothing matches, getTypeProps and getStarProps return
// nullopt rather than an empty list, so a caller must test the result before dereferencing it.
TEST_F(Bag, TypePropsFilterInReverseOrderOrGiveNothing) {
  PropListData l;
  auto a = make(1, 11, "a");
  auto worn = make(1, 13, "worn");
  worn->setState(PropData::EQUIPED_STATE);
  auto locked = make(1, 11, "locked");
  locked->setLocked(true);
  auto b = make(1, 12, "b");
  for (auto& p : {a, worn, locked, b}) l.addProp(p);
  l.addProp(make(2, 5, "item"));

  EXPECT_EQ(oids(*l.getTypeProps(1, 3)), (std::vector<std::string>{"b", "locked", "worn", "a"}));
  // The third argument narrows the match: 7 drops the worn and the locked piece, and 15 also drops
  // b, the piece with slot type 0.
  EXPECT_EQ(oids(*l.getTypeProps(1, 3, 7)), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(oids(*l.getTypeProps(1, 3, 15)), (std::vector<std::string>{"a"}));
  EXPECT_EQ(l.getTypeProps(1, 5), std::nullopt);
  EXPECT_EQ(l.getTypeProps(2, 0, 1), std::nullopt);
  EXPECT_EQ(oids(*l.getStarProps(0)), (std::vector<std::string>{"item"}));
  EXPECT_EQ(l.getStarProps(4), std::nullopt);
  EXPECT_EQ(oids(l.propFilter(1)), (std::vector<std::string>{"b", "locked", "worn", "a"}));
}

// Two entries share index "3", and the search returns the one added later. Team is part of the
// key, so the same index under team 1 finds nothing. Removing the later entry uncovers the earlier
// one.
TEST_F(Bag, IndexLookupFindsTheLaterEntry) {
  PropListData l;
  auto first = make(2, 5, "3");
  auto second = make(2, 7, "3");
  l.addProp(first);
  l.addProp(second);
  EXPECT_EQ(l.getPropIndex("3", 2), second);
  EXPECT_EQ(l.getPropIndex("3", 1), nullptr);
  l.removeProp(second);
  EXPECT_EQ(l.getPropIndex("3", 2), first);
}

// The gain has the same index and team as the bag's own entry, so its 2 is added to the 4 there
// and no third entry appears. The order 5, 9 survives because two entries are not sorted.
TEST_F(Bag, AddingAListCopiesAndMergesBySlotIndex) {
  BagData bag;
  auto own = make(2, 5, "1", 4);
  bag.addProp(own);
  bag.addProp(make(2, 9, "2"));
  PropListData gains;
  auto gain = make(2, 5, "1", 2);
  gains.addProp(gain);
  bag.addPropList(gains);
  ASSERT_EQ(bag.list()->length(), 2u);
  EXPECT_EQ(ids(bag.list()->list()), (std::vector<std::int32_t>{5, 9}));
  EXPECT_EQ(own->count(), 6);

  PropListData more;
  auto fresh = make(3, 7, "8");
  more.addProp(fresh);
  bag.addPropList(more);
  EXPECT_EQ(ids(bag.list()->list()), (std::vector<std::int32_t>{9, 7, 5}));
  // The bag keeps a copy, so later changes to the gains list do not reach it.
  EXPECT_NE(bag.getPropIndex("8", 3), fresh);
}

// Goods of one kind stack: 2 and 3 of id 7 become one entry of 5. Equipment does not, so the two
// pieces of id 11 stay apart. That makes four entries, and the count of 2 for id 11 is the sum
// getProp builds.
TEST_F(Bag, PropsWithoutSlotIndexAreKnownByKind) {
  BagData bag;
  PropListData reward;
  reward.addProp(make(2, 5, "", 1));
  reward.addProp(make(2, 7, "", 2));
  reward.addProp(make(2, 7, "", 3));
  reward.addProp(make(1, 11, ""));
  reward.addProp(make(1, 11, ""));
  bag.addPropList(reward);
  ASSERT_EQ(bag.list()->length(), 4u);
  EXPECT_EQ(bag.getProp(5)->count(), 1);
  EXPECT_EQ(bag.getProp(7)->count(), 5);
  EXPECT_EQ(bag.getProp(11)->count(), 2);

  // The cost is matched by kind too: 5 less 4 leaves 1, and id 5 is untouched.
  PropListData cost;
  cost.addProp(make(2, 7, "", 4));
  bag.delPropList(cost);
  EXPECT_EQ(bag.getProp(7)->count(), 1);
  EXPECT_EQ(bag.getProp(5)->count(), 1);
}

// A cost without a slot index does not match entries that have one, even with equal team and id.
// Both entries stay and the count remains 3.
TEST_F(Bag, CostsFromTableRowsLeaveSlottedEntriesAlone) {
  BagData bag;
  bag.addProp(make(2, 7, "4", 3));
  bag.addProp(make(1, 11, "5"));
  PropListData cost;
  cost.addProp(make(2, 7, "", 1));
  cost.addProp(make(1, 11, ""));
  bag.delPropList(cost);
  EXPECT_EQ(bag.list()->length(), 2u);
  EXPECT_EQ(bag.getPropIndex("4", 2)->count(), 3);
}

// The count of the given prop is what gets subtracted: 5 less 2 leaves 3, and an entry that
// reaches 0 is removed from the list.
TEST_F(Bag, DeletingEntries) {
  BagData bag;
  auto five = make(2, 9, "1", 5);
  auto one = make(2, 7, "2", 1);
  bag.addProp(five);
  bag.addProp(one);
  bag.delProp(*make(2, 9, "1", 2));
  EXPECT_EQ(five->count(), 3);
  bag.delProp(*one);
  EXPECT_EQ(bag.getPropIndex("2", 2), nullptr);
  bag.delProp(*make(2, 9, "1", 3));
  EXPECT_EQ(bag.list()->length(), 0u);
  // Deleting something no longer held does nothing.
  bag.delProp(*make(2, 9, "1", 3));

  bag.addProp(five);
  // The count is set afresh since the object was already used above. The arguments that follow are
  // index, team and amount: 2 less 1 is 1, plus 4 is 5, less 5 is 0, and the entry goes.
  five->setCount(2);
  bag.delPropIndex("1", 2, 1);
  EXPECT_EQ(five->count(), 1);
  bag.addPropIndex("1", 2, 4);
  EXPECT_EQ(five->count(), 5);
  bag.delPropIndex("1", 2, 5);
  EXPECT_EQ(bag.list()->length(), 0u);
}

// The entry with team 7 has no class and is skipped, leaving three, which is enough for the list
// to be sorted. The maximum is the bag_size 120 from sys_role, not the 50 in the reply.
TEST_F(Bag, LoginReplyFillsPurseAndGoods) {
  BagData bag;
  bag.parse(Json::parse(R"({"id":3,"max":50,"currency":[{"type":1,"value":300}],
      "goods":[{"team":2,"id":5,"index":1},{"team":2,"id":9,"index":2},{"team":7,"id":1},
               {"team":2,"id":7,"index":3}]})"));
  EXPECT_EQ(bag.id(), 3);
  EXPECT_EQ(bag.currency()->cash()->value(), 300);
  EXPECT_EQ(ids(bag.list()->list()), (std::vector<std::int32_t>{9, 7, 5}));
  EXPECT_EQ(bag.min(), 3);
  EXPECT_EQ(bag.max(), 120);
  EXPECT_EQ(bag.type(), 1);
  // Parsing goods appends without merging: index 1 is already present, yet the length grows from 3
  // to 4.
  bag.parse(Json::parse(R"({"goods":[{"team":2,"id":5,"index":1}]})"));
  EXPECT_EQ(bag.list()->length(), 4u);
}
