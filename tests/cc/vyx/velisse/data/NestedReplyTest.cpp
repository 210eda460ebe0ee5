#include <gtest/gtest.h>

#include <string>

#include "cc/vyx/velisse/data/GirlsData.h"
#include "platform/io/Json.h"

using cc::vyx::velisse::data::GirlsData;

namespace {

// A girls reply whose name is a list nested `depth` levels deep around "x".
std::string girlsReply(std::size_t depth) {
  return R"([{"id":3,"gf_name":)" + std::string(depth, '[') + "\"x\"" + std::string(depth, ']') +
         "}]";
}

}  // namespace

TEST(NestedReply, ADeeplyNestedReplyIsUndecodableAndTheProcessLives) {
  auto reply = platform::Json::parse(girlsReply(60000));
  ASSERT_TRUE(reply.is_discarded());
  GirlsData girls;
  girls.parse(reply);
  EXPECT_EQ(girls.getGirlIndex(0), nullptr);
}

TEST(NestedReply, NestingUpToTheBoundIsRead) {
  // The outer list and the girl's object take two of the levels.
  auto reply = platform::Json::parse(girlsReply(platform::Json::kMaxDepth - 2));
  ASSERT_FALSE(reply.is_discarded());
  GirlsData girls;
  girls.parse(reply);
  ASSERT_NE(girls.getGirlIndex(0), nullptr);
  EXPECT_EQ(girls.getGirlIndex(0)->name(), "x");
  EXPECT_TRUE(platform::Json::parse(girlsReply(platform::Json::kMaxDepth - 1)).is_discarded());
}
