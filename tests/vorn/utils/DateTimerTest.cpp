#include "vorn/utils/DateTimer.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(DateTimer, CountsMonotonicMillisecondsFromTheFirstReading) {
  platform::ManualClock clock(5000);
  vorn::utils::DateTimer::getInstance()->dispose();
  EXPECT_EQ(vorn::utils::getTimer(), 0u);
  clock.advance(1500.7);
  EXPECT_EQ(vorn::utils::getTimer(), 1500u);
  // The wall clock being set back does not move the framework clock.
  clock.setWall(0);
  EXPECT_EQ(vorn::utils::DateTimer::timer(), 1500u);
  vorn::utils::DateTimer::getInstance()->dispose();
}
