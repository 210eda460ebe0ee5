/*
 * Fixes the rules by which a dynamically typed value counts as empty, compares, and converts to
 * text, numbers and JSON.
 */
#include "platform/core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

using platform::Value;

TEST(Value, EmptinessRule) {
  for (const Value& v : {Value(), Value(""), Value(0), Value(NAN), Value(false)})
    EXPECT_TRUE(v.isEmpty()) << v.toString();
  // The text "0" and a lone space are not empty, although the number 0 is.
  for (const Value& v : {Value("0"), Value(1), Value(true), Value(" ")})
    EXPECT_FALSE(v.isEmpty()) << v.toString();
}

TEST(Value, LooseAndStrictEquality) {
  EXPECT_TRUE(Value(1).looseEquals(Value("1")));
  EXPECT_TRUE(Value(true).looseEquals(Value(1)));
  EXPECT_FALSE(Value(1) == Value("1"));
  // An unset value and 0 are both empty, yet not even loosely equal.
  EXPECT_FALSE(Value().looseEquals(Value(0)));
  EXPECT_FALSE(Value(NAN) == Value(NAN));
}

TEST(Value, TextAndJsonRoundTrip) {
  EXPECT_EQ(Value(12.0).toString(), "12");
  EXPECT_EQ(Value(0.5).toString(), "0.5");
  EXPECT_EQ(Value(" 7 ").toNumber(), 7);
  // Surrounding blanks are ignored, but trailing letters spoil the whole number.
  EXPECT_TRUE(std::isnan(Value("7a").toNumber()));
  auto j = nlohmann::json::parse(R"({"a":[1,"x"],"b":null})");
  Value v = Value::fromJson(j);
  EXPECT_TRUE(v.isObject());
  EXPECT_EQ(v.toJson(), j);
  EXPECT_EQ(Value::fromJson(nlohmann::json(3)).toJson(), nlohmann::json(3));
}
