#include <gtest/gtest.h>

#include <string>

#include "cc/vyx/velisse/Common.h"

using cc::vyx::velisse::Common;

TEST(CommonTime, TwoDigitNumbers) {
  EXPECT_EQ(Common::getNum(0), "00");
  EXPECT_EQ(Common::getNum(7), "07");
  EXPECT_EQ(Common::getNum(9), "09");
  EXPECT_EQ(Common::getNum(10), "10");
  EXPECT_EQ(Common::getNum(125), "125");
}

TEST(CommonTime, DurationsInPatterns) {
  struct Case {
    std::int64_t time;
    const char* type;
    const char* style;
    bool isnum;
    const char* want;
  };
  const Case cases[] = {
      {3661000, "ms", "hh:mm:ss", true, "01:01:01"},
      {90061000, "ms", "hh:mm:ss", true, "25:01:01"},  // hours are not wrapped at 24
      {-5, "ms", "hh:mm:ss", true, "00:00:00"},
      {999, "ms", "hh:mm:ss", true, "00:00:00"},  // the last second shows zeros
      {3725000, "ms", "mm:ss", true, "02:05"},    // a style without hours drops them
      {5400000, "ms", "mm:ss", true, "30:00"},
      {7200, "s", "hh", false, "2"},
      {3700, "s", "MM:SS", true, "01:40"},  // the pattern and the unit are lower-cased
      {2, "H", "hh:mm", true, "02:00"},
      {90, "m", "hh:mm:ss", true, "01:30:00"},
      {61, "sec", "mm:ss", false, "1:1"},  // any other unit is seconds
      {3600000LL * 400, "ms", "hh", true, "400"},
      {65000, "ms", "(mm:ss) mm", true, "(01:05) mm"},  // only the first of each is replaced
  };
  for (const auto& c : cases)
    EXPECT_EQ(Common::getTime(c.time, c.type, c.style, c.isnum), c.want)
        << c.time << " " << c.type << " " << c.style;
  EXPECT_EQ(Common::getTime(3661000), "01:01:01");
}
