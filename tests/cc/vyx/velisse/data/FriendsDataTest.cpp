/*
 * Checks how a reply fills the friend list and the message list. The two are independent: a key
 * that is present replaces its list, even with an empty one, and an absent key leaves the old
 * records.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/FriendsData.h"

using namespace cc::vyx::velisse::data;

TEST(FriendsData, NullEntriesAreSkippedAndFlagsReadAsBooleans) {
  FriendsData f;
  // The first message takes its id from player_id, 44, and the second falls back to its own id, 2.
  f.parse(Json::parse(R"({"list":[null,{"id":7,"is_reward":0,"name":"Lan"}],
                          "msg_list":[{"id":1,"player_id":"44","is_new":1},{"id":2}]})"));
  ASSERT_EQ(f.list().size(), 1u);
  EXPECT_EQ(f.list()[0]->id(), 7);
  EXPECT_FALSE(f.list()[0]->rewarded());
  EXPECT_EQ(f.list()[0]->name(), "Lan");
  ASSERT_EQ(f.msgList().size(), 2u);
  EXPECT_EQ(f.msgList()[0]->id(), 44);
  EXPECT_TRUE(f.msgList()[0]->newed());
  EXPECT_EQ(f.msgList()[1]->id(), 2);
  EXPECT_FALSE(f.msgList()[1]->newed());
}

TEST(FriendsData, EachListIsReplacedOnlyWhenItsKeyIsThere) {
  FriendsData f;
  // The text "0" reads as true, unlike the number 0 in the test above.
  f.parse(Json::parse(R"({"list":[{"id":1,"is_reward":"0"}],"msg_list":[{"id":2}]})"));
  EXPECT_TRUE(f.list()[0]->rewarded());
  auto friendRecord = f.list()[0];
  f.parse(Json::parse(R"({"msg_list":[{"id":3},{"id":4}]})"));
  ASSERT_EQ(f.list().size(), 1u);
  EXPECT_EQ(f.list()[0], friendRecord);
  EXPECT_EQ(f.msgList().size(), 2u);
  f.parse(Json::parse(R"({"list":[]})"));
  EXPECT_TRUE(f.list().empty());
  EXPECT_EQ(f.msgList().size(), 2u);
}
