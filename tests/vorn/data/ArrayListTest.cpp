/*
 * Fixes the contract of the ordered key/value list: its order, its treatment of empty values and
 * keys, and rows that share a schema. An entry is live only if its key and value are not empty,
 * where empty text, 0, false and NaN count as empty values. The methods get, contains, set and
 * remove see live entries only, while keys and raw also reach stored empty ones. Since add refuses
 * a null value or a key that is already live, earlier calls decide what later ones may do.
 */
#include "vorn/data/ArrayList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using platform::Value;
using vorn::data::ArrayList;

TEST(ArrayList, LiveEntriesAreFoundReplacedAndRemoved) {
  ArrayList list;
  EXPECT_TRUE(list.add("a", 1));
  EXPECT_FALSE(list.add("a", 2));
  EXPECT_FALSE(list.add("b", Value()));
  EXPECT_EQ(list.get("a"), Value(1));
  EXPECT_TRUE(list.set("a", "x"));
  EXPECT_FALSE(list.set("a", Value()));
  EXPECT_FALSE(list.set("missing", 1));
  EXPECT_EQ(list.get("a"), Value("x"));
  EXPECT_EQ(list.length(), 1u);
  EXPECT_TRUE(list.remove("a"));
  EXPECT_FALSE(list.remove("a"));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(list.get("a").isNull());
}

TEST(ArrayList, EmptyValuesAreStoredButNotLive) {
  for (const Value& empty : {Value(""), Value(0), Value(false), Value(std::nan(""))}) {
    SCOPED_TRACE(empty.toString());
    ArrayList list;
    EXPECT_TRUE(list.add("k", empty));
    EXPECT_FALSE(list.contains("k"));
    EXPECT_TRUE(list.get("k").isNull());
    // The refused removal leaves the entry in place, which is why keys still lists it below.
    EXPECT_FALSE(list.remove("k"));
    EXPECT_FALSE(list.set("k", "v"));
    EXPECT_EQ(list.keys(), std::vector<std::string>{"k"});
    // The key can be added again, replacing the empty value and counting twice.
    EXPECT_TRUE(list.add("k", "v"));
    // Length counts both successful adds although only one key is listed, so it can exceed the
    // number of keys.
    EXPECT_EQ(list.length(), 2u);
    EXPECT_EQ(list.get("k"), Value("v"));
    EXPECT_EQ(list.keys(), std::vector<std::string>{"k"});
  }
}

TEST(ArrayList, EmptyKeyIsStoredAndEnumeratedButNeverFound) {
  ArrayList list;
  EXPECT_TRUE(list.add("", "first"));
  // The empty key is never live, so this add is accepted too; it replaces the first value while
  // the length still rises to 2.
  EXPECT_TRUE(list.add("", "second"));
  EXPECT_EQ(list.length(), 2u);
  EXPECT_FALSE(list.contains(""));
  EXPECT_TRUE(list.get("").isNull());
  EXPECT_FALSE(list.remove(""));
  EXPECT_EQ(list.toArray(), std::vector<Value>{Value("second")});
}

TEST(ArrayList, KeepsInsertionOrder) {
  ArrayList list;
  for (auto key : {"z", "a", "m", "b"}) list.add(key, key);
  list.remove("a");
  // A key added again after its removal goes to the end instead of back to its old place, giving
  // z, m, b, a.
  list.add("a", "again");
  EXPECT_EQ(list.keys(), (std::vector<std::string>{"z", "m", "b", "a"}));
  EXPECT_EQ(list.listToString("|"), "z|m|b|again");
  EXPECT_EQ(list.shift(), Value("z"));
  EXPECT_EQ(list.pop(), Value("again"));
  EXPECT_EQ(list.keys(), (std::vector<std::string>{"m", "b"}));
  EXPECT_EQ(list.length(), 2u);
}

TEST(ArrayList, ManyRemovalsKeepOrderAndLookups) {
  ArrayList list;
  // The value is i + 1 because k0 would otherwise store 0, which is an empty value and not live.
  for (int i = 0; i < 100; ++i) list.add("k" + std::to_string(i), i + 1);
  for (int i = 0; i < 90; ++i) list.shift();
  EXPECT_EQ(list.length(), 10u);
  EXPECT_EQ(list.keys().front(), "k90");
  // Entry k95 was stored with 95 + 1, and lookups by key must still hit it after 90 entries have
  // gone from the front.
  EXPECT_EQ(list.get("k95"), Value(96));
  EXPECT_TRUE(list.get("k5").isNull());
}

TEST(ArrayList, ShiftAndPopOfAnEmptyListGiveNothing) {
  ArrayList list;
  EXPECT_TRUE(list.shift().isNull());
  EXPECT_TRUE(list.pop().isNull());
  EXPECT_TRUE(list.toArray().empty());
}

TEST(ArrayList, ClearForgetsEveryKey) {
  ArrayList list;
  list.add("a", 1);
  list.add("b", 2);
  list.clear();
  EXPECT_FALSE(list.contains("a"));
  EXPECT_FALSE(list.contains("b"));
  EXPECT_EQ(list.length(), 0u);
  EXPECT_TRUE(list.add("a", 3));
  EXPECT_EQ(list.get("a"), Value(3));
}

TEST(ArrayList, PushsKeepsPresentKeys) {
  auto target = std::make_shared<ArrayList>();
  auto other = std::make_shared<ArrayList>();
  target->add("a", 1);
  other->add("a", 9);
  other->add("b", 2);
  target->pushs(other);
  // A null list is accepted and changes nothing.
  target->pushs(nullptr);
  EXPECT_EQ(target->get("a"), Value(1));
  EXPECT_EQ(target->get("b"), Value(2));
  EXPECT_EQ(target->length(), 2u);
}

TEST(ArrayList, TextForms) {
  ArrayList list;
  EXPECT_EQ(list.toString(), "[List, length=0]");
  auto nested = std::make_shared<ArrayList>();
  nested->add("item0", "x");
  list.add("a", "text");
  list.add("b", 2.5);
  list.add("c", nested);
  EXPECT_EQ(list.toString(), "[List, length=3]");
  // A nested list appears as its own summary, not as its contents.
  EXPECT_EQ(list.listToString(), "text,2.5,[List, length=1]");
}

TEST(ArrayList, RowsSharingASchemaStayIndependent) {
  // The repeated id shares the slot of its first column, so three columns map to slots 0, 1, 0 and
  // only two slots exist.
  auto schema = ArrayList::Schema::make({"id", "name", "id"});
  EXPECT_EQ(schema->size(), 2u);
  EXPECT_EQ(schema->slotsOfKeys(), (std::vector<std::uint32_t>{0, 1, 0}));
  ArrayList first(schema), second(schema);
  first.addAt(0, "1");
  first.addAt(1, "a");
  second.addAt(0, "2");
  second.addAt(1, "b");
  // From here the rows depart from their schema, one gaining a key and the other losing one;
  // neither change may show in the other row.
  first.add("extra", "e");
  second.remove("name");
  EXPECT_EQ(first.keys(), (std::vector<std::string>{"id", "name", "extra"}));
  EXPECT_EQ(second.keys(), std::vector<std::string>{"id"});
  EXPECT_EQ(first.get("name"), Value("a"));
  EXPECT_TRUE(second.get("name").isNull());
  EXPECT_TRUE(second.get("extra").isNull());
}

TEST(ArrayList, DirectReadGivesStoredEmptyValues) {
  ArrayList list;
  list.add("empty", "");
  // The raw read tells a stored empty text from a missing key, which get cannot do.
  EXPECT_EQ(list.raw("empty"), Value(""));
  EXPECT_TRUE(list.raw("missing").isNull());
  EXPECT_EQ(list.getProperty("empty"), Value(""));
  EXPECT_TRUE(list.hasProperty("empty"));
  EXPECT_FALSE(list.hasProperty("missing"));
}
