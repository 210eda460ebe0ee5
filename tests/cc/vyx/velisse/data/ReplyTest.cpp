/*
 * Checks the loose conversions that records use to read server replies, where a number may come as
 * text and a key may be missing or null. Single values are converted by toInt, toText and the
 * like. The read function adds a rule that decides whether a key is taken at all, and its return
 * value says whether the target was assigned.
 */
#include "cc/vyx/velisse/data/Reply.h"

#include <gtest/gtest.h>

#include <cmath>

using cc::vyx::velisse::data::Json;
using cc::vyx::velisse::data::Reply;
using Rule = Reply::Rule;

// Fractions are cut first, then the low 32 bits are kept as a signed number: 2147483648 becomes
// the smallest int, and 2^64 - 1 has all low bits set and gives -1. 1e300 is a multiple of 2^32,
// hence 0. Text has to be a decimal number as a whole, apart from surrounding spaces, so "12a" and
// "0x10" give 0.
TEST(Reply, IntegersCutTowardZeroAndWrapTo32Bits) {
  struct Case {
    const char* json;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"12", 12},        {"\"12\"", 12},        {"12.9", 12},
      {"-12.9", -12},    {"\" 7 \"", 7},        {"\"3.0\"", 3},
      {"4294967301", 5}, {"\"4294967301\"", 5}, {"2147483648", -2147483647 - 1},
      {"-1", -1},        {"4294967301.5", 5},   {"true", 1},
      {"false", 0},      {"null", 0},           {"\"\"", 0},
      {"\"abc\"", 0},    {"\"12a\"", 0},        {"\"0x10\"", 0},
      {"\"1e3\"", 1000}, {"\"+4\"", 4},         {"[5]", 0},
      {"{}", 0},         {"1e300", 0},          {"18446744073709551615", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Reply::toInt(Json::parse(c.json)), c.expected) << c.json;
  EXPECT_EQ(Reply::toUint(Json(-1)), 4294967295u);
}

// A text counts as true unless it is empty, so "0" and "false" are true, and so are empty lists
// and objects.
TEST(Reply, TruthinessFollowsTheRule) {
  for (const char* j : {"null", "false", "0", "0.0", "\"\""})
    EXPECT_FALSE(Reply::truthy(Json::parse(j))) << j;
  for (const char* j : {"true", "1", "-2", "0.5", "\"0\"", "\"false\"", "[]", "{}"})
    EXPECT_TRUE(Reply::truthy(Json::parse(j))) << j;
  // JSON text cannot express NaN, so the value is built directly.
  EXPECT_FALSE(Reply::truthy(Json(NAN)));
}

// Whole reals lose their fraction, null becomes an empty text and a list is joined with commas.
TEST(Reply, TextsFromEveryKind) {
  EXPECT_EQ(Reply::toText(Json(17)), "17");
  EXPECT_EQ(Reply::toText(Json(-3)), "-3");
  EXPECT_EQ(Reply::toText(Json(2.5)), "2.5");
  EXPECT_EQ(Reply::toText(Json(3.0)), "3");
  EXPECT_EQ(Reply::toText(Json("a")), "a");
  EXPECT_EQ(Reply::toText(Json(true)), "true");
  EXPECT_EQ(Reply::toText(Json(nullptr)), "");
  EXPECT_EQ(Reply::toText(Json::parse("[101,\"102\"]")), "101,102");
}

// The digit text is too large for 32 bits, so such values, like times in milliseconds, need
// toReal.
TEST(Reply, RealsKeepFractionsAndReadDigitTexts) {
  EXPECT_DOUBLE_EQ(Reply::toReal(Json(1.5)), 1.5);
  EXPECT_DOUBLE_EQ(Reply::toReal(Json("1700000000000")), 1.7e12);
  EXPECT_DOUBLE_EQ(Reply::toReal(Json("x")), 0);
}

// Present asks for a key that is not null; isTrue also asks for a true value. Zero and the empty
// text are where the two differ. Anything but an object has no keys.
TEST(Reply, RulesDecideWhetherAKeyIsTaken) {
  Json obj = Json::parse(R"({"n":null,"z":0,"e":"","s":"0","a":[],"v":7})");
  struct Case {
    const char* key;
    bool present, isTrue;
  };
  const Case cases[] = {{"n", false, false},      {"z", true, false}, {"e", true, false},
                        {"s", true, true},        {"a", true, true},  {"v", true, true},
                        {"missing", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Reply::present(obj, c.key), c.present) << c.key;
    EXPECT_EQ(Reply::isTrue(obj, c.key), c.isTrue) << c.key;
  }
  EXPECT_FALSE(Reply::present(Json::parse("[1]"), "0"));
  EXPECT_FALSE(Reply::present(Json("v"), "v"));
}

// One variable runs through the steps, so a refused read must leave the 12 from before. Always
// assigns even for a missing key, which sets the number to 0 and clears a text.
TEST(Reply, ReadAssignsByRule) {
  Json obj = Json::parse(R"({"id":"12","nul":null,"zero":0,"oid":17,"flag":"0"})");
  std::int32_t id = 99;
  EXPECT_TRUE(Reply::read(obj, "id", id, Rule::Present));
  EXPECT_EQ(id, 12);
  EXPECT_FALSE(Reply::read(obj, "nul", id, Rule::Present));
  EXPECT_EQ(id, 12);
  EXPECT_FALSE(Reply::read(obj, "zero", id, Rule::True));
  EXPECT_EQ(id, 12);
  EXPECT_TRUE(Reply::read(obj, "missing", id, Rule::Always));
  EXPECT_EQ(id, 0);

  std::string oid = "x";
  EXPECT_TRUE(Reply::read(obj, "oid", oid, Rule::True));
  EXPECT_EQ(oid, "17");
  EXPECT_TRUE(Reply::read(obj, "nul", oid, Rule::Always));
  EXPECT_EQ(oid, "");

  // The text "0" is not empty and turns the flag on; the number 0 turns it off, and the read still
  // reports true because it assigned.
  bool flag = false;
  EXPECT_TRUE(Reply::read(obj, "flag", flag, Rule::Present));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(Reply::read(obj, "zero", flag, Rule::Present));
  EXPECT_FALSE(flag);
}
