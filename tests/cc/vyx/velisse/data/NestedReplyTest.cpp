#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/Reply.h"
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

TEST(NestedReply, ListsJoinFlatAtAnyDepth) {
  using cc::vyx::velisse::data::Json;
  using cc::vyx::velisse::data::Reply;
  // Built by hand: no decoding bound stands between a walk and the value it is handed.
  Json deep = "x";
  for (int i = 0; i < 100000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  EXPECT_EQ(Reply::toText(deep), "x");
  for (auto [text, joined] : {std::pair{R"([[1,[2,"3"]],4])", "1,2,3,4"},
                              {R"([[],[]])", ","},
                              {R"([null,[true,{}],2.5])", ",true,[object Object],2.5"},
                              {R"([])", ""}}) {
    EXPECT_EQ(Reply::toText(Json::parse(text)), joined) << text;
  }
}
