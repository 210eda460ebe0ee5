/*
 * Checks countdowns against a clock that the test moves by hand, then the point pools and job
 * categories that are filled from server replies. The ManualClock is never passed to the data, yet
 * advancing it changes what time() gives, so it has to be in scope before a countdown is made.
 * Replies go through parse(), and the tests pin down what an absent, odd or repeated key does to
 * values already held.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/ApsData.h"
#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/data/TimerData.h"
#include "platform/core/Clock.h"

using namespace cc::vyx::velisse::data;

TEST(TimerData, CountsDownAgainstTheFrameworkClockAndLatches) {
  platform::ManualClock clock(1000, 1.7e12);
  TimerData t(5000);
  EXPECT_EQ(t.time(), 5000);
  EXPECT_FALSE(t.isFinish());
  clock.advance(5000);
  EXPECT_EQ(t.time(), 0);
  EXPECT_TRUE(t.isFinish());
  // The remaining time is not held at zero: 6000 elapsed of 5000 gives -1000.
  clock.advance(1000);
  EXPECT_EQ(t.time(), -1000);
  EXPECT_TRUE(t.isFinish());
  // A new duration counts from the present clock value and clears the finished state.
  t.setTime(2000);
  EXPECT_FALSE(t.isFinish());
  EXPECT_EQ(t.time(), 2000);
}

TEST(TimerData, UnsetCountdownIsFinished) {
  platform::ManualClock clock(0, 1.7e12);
  TimerData t;
  clock.advance(250);
  EXPECT_EQ(t.time(), -250);
  EXPECT_TRUE(t.isFinish());
}

TEST(ApsData, ReplyFillsOnlyTheNamedPools) {
  platform::ManualClock clock(0, 1.7e12);
  ApsData aps;
  // The second pool gets a value beforehand, to show that a reply naming only type 1 leaves it
  // alone. Type 9 belongs to no pool and is dropped.
  aps.aap()->setValue(4);
  aps.parse(Json::parse(R"({"ap":[{"type":1,"value":12,"max_value":100,"ap_cd":180000},
                                  {"type":9,"value":1}]})"));
  EXPECT_EQ(aps.ap()->value(), 12);
  EXPECT_EQ(aps.ap()->max(), 100);
  EXPECT_EQ(aps.ap()->time()->time(), 180000);
  EXPECT_EQ(aps.aap()->value(), 4);
  EXPECT_EQ(aps.pap()->value(), 0);
  EXPECT_EQ(aps.getAp(0), nullptr);
  EXPECT_EQ(aps.getAp(4), nullptr);
}

TEST(ApsData, LaterObjectForAPoolWinsAndMissingKeysGiveZero) {
  platform::ManualClock clock(0, 1.7e12);
  ApsData aps;
  // The second object carries only its type, so it overwrites 3, 9 and 10 with zeros instead of
  // leaving them.
  aps.parse(Json::parse(R"({"ap":[{"type":2,"value":3,"max_value":9,"ap_cd":10},{"type":2}]})"));
  EXPECT_EQ(aps.aap()->value(), 0);
  EXPECT_EQ(aps.aap()->max(), 0);
  EXPECT_TRUE(aps.aap()->time()->isFinish());
  EXPECT_EQ(aps.aap()->type(), 2);

  aps.ap()->setValue(5);
  aps.parse(Json::parse(R"({"ap":0})"));
  aps.parse(Json::parse(R"({})"));
  EXPECT_EQ(aps.ap()->value(), 5);
}

TEST(ApsData, InitializeKeepsTypeAndMaximum) {
  ApsData aps;
  aps.parse(Json::parse(R"({"ap":[{"type":3,"value":7,"max_value":20}]})"));
  aps.initialize();
  EXPECT_EQ(aps.pap()->value(), 0);
  EXPECT_EQ(aps.pap()->max(), 20);
  EXPECT_EQ(aps.pap()->type(), 3);
}

TEST(JobData, SpecialJobsAreKeptInReverseReplyOrder) {
  platform::ManualClock clock(0, 1.7e12);
  JobData job;
  job.parse(Json::parse(R"({"type":7,"list":[{"id":"1","time":100},{"id":2,"time":200},
                                             {"id":3,"time":300}]})"));
  // The list is turned round, so index 0 is the last job of the reply. The jobs take type 7 from
  // the enclosing object, and the text id "1" reads as a number.
  auto* jobs = job.specialJobs();
  ASSERT_NE(jobs, nullptr);
  ASSERT_EQ(jobs->size(), 3u);
  EXPECT_EQ((*jobs)[0]->id(), 3);
  EXPECT_EQ((*jobs)[2]->id(), 1);
  EXPECT_EQ((*jobs)[0]->type(), 7);
  EXPECT_EQ((*jobs)[0]->time()->time(), 300);
}

TEST(JobData, OtherCategoriesSplitTheirListText) {
  JobData job;
  job.parse(Json::parse(R"({"type":2,"list":"101,102","left_time":5000})"));
  ASSERT_NE(job.jobIds(), nullptr);
  EXPECT_EQ(*job.jobIds(), (std::vector<std::string>{"101", "102"}));
  EXPECT_EQ(job.listLength(), 2u);

  job.parse(Json::parse(R"({"list":[103,104]})"));
  EXPECT_EQ(*job.jobIds(), (std::vector<std::string>{"103", "104"}));

  // A null list still leaves hasList() true, whereas an empty text clears it and brings the length
  // to 0.
  job.parse(Json::parse(R"({"list":null})"));
  EXPECT_TRUE(job.hasList());
  job.parse(Json::parse(R"({"list":""})"));
  EXPECT_FALSE(job.hasList());
  EXPECT_EQ(job.listLength(), 0u);
}
