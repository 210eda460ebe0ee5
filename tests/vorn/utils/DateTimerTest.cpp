#include "vorn/utils/DateTimer.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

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

TEST(DateTimer, FirstReadingOfAClockThatMovesOnEveryReadIsNotBeforeTheStart) {
  // A real clock has moved on between any two readings: the first reading, which also starts
  // the clock, must not come out below zero and wrap to the top of the 32-bit range.
  double now = 1000;
  platform::Clock::setMonotonicSource([&now] { return now += 1; });
  vorn::utils::DateTimer::getInstance()->dispose();
  EXPECT_LT(vorn::utils::getTimer(), 10u);
  vorn::utils::DateTimer::getInstance()->dispose();
  platform::Clock::reset();
}
