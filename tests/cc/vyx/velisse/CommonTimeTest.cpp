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

TEST(CommonTime, LargestUnitOnly) {
  const struct {
    std::int64_t time;
    const char* type;
    const char* want;
  } cases[] = {
      {59, "s", "59秒"},        {3600, "s", "1小时"}, {0, "s", ""},
      {-30, "s", ""},           {999, "ms", ""},  // under a second once the fraction is cut
      {1999, "ms", "1秒"},      {60, "s", "1分"},     {3599, "s", "59分"},
      {129600, "s", "36小时"},                      // a day and a half: hours not wrapped at 24
      {5400000, "ms", "1小时"}, {2, "H", "2小时"},  // the unit is lower-cased
      {90, "m", "1小时"},       {45, "sec", "45秒"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Common::getTime3(c.time, c.type), c.want) << c.time << " " << c.type;
  EXPECT_EQ(Common::getTime3(125000), "2分");
}

TEST(CommonTime, TenThousands) {
  EXPECT_EQ(Common::getTenThousand(9999), "9999");
  EXPECT_EQ(Common::getTenThousand(10000), "1万");
  EXPECT_EQ(Common::getTenThousand(25999), "2万");
  EXPECT_EQ(Common::getTenThousand(0), "0");
  EXPECT_EQ(Common::getTenThousand(-20000), "-20000");
  EXPECT_EQ(Common::getTenThousand(2147483647), "214748万");
}
