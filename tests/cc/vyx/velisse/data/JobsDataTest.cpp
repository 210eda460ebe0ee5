/*
 * Checks the activity data for jobs, contests, studies and dates, with an emphasis on what a later
 * reply leaves alone. The classes differ on purpose here: job categories are replaced as a whole,
 * study lines are appended, and some fields ignore a zero while others fall back to it. The
 * current category or study line is found through the activity's id and its table row, so those
 * lookups need the fixture's tables. The date tests run without them.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/DateData.h"
#include "cc/vyx/velisse/data/DatesData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/StudysData.h"
#include "cc/vyx/velisse/support/Tables.h"

using namespace cc::vyx::velisse::data;
using velisse_test::addTable;

namespace {

class Activities : public velisse_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // The tables turn an id into what the lookups search for: job 11 is category 2, job 12 is
    // category 6, and study 301 is type 3 at level 5.
    addTable("sys_job", {"id", "type", "code"}, {{"11", "2", "0"}, {"12", "6", "0"}});
    addTable("sys_study_up", {"id", "type", "level"}, {{"301", "3", "5"}, {"302", "3", "6"}});
  }
};

Json categories(int n) {
  Json list = Json::array();
  // Id and type are both i, so categories(3) describes categories 1 to 3.
  for (int i = 1; i <= n; ++i) list.push_back({{"id", i}, {"type", i}, {"list", "101,102"}});
  return Json{{"job_level", list}};
}

// Flattens the rival scores for comparison. The list is dereferenced unchecked, so a score_team
// has to be parsed first; a fresh contest has no list.
std::vector<std::int32_t> rivals(const ContestData& c) {
  std::vector<std::int32_t> out;
  for (const auto& s : *c.list()) out.push_back(s->value());
  return out;
}

}  // namespace

TEST_F(Activities, JobLevelEmptiesAndRefillsTheCategories) {
  JobsData jobs;
  jobs.parse(categories(5));
  auto first = jobs.list().front();
  jobs.parse(categories(3));
  ASSERT_EQ(jobs.list().size(), 3u);
  // A category that appears again gets a new record, so a pointer kept from before the reply is no
  // longer the one in the list.
  EXPECT_NE(jobs.list().front(), first);
  jobs.parse(Json::parse(R"({"state":1})"));
  EXPECT_EQ(jobs.list().size(), 3u);
  jobs.parse(Json::parse(R"({"job_level":0})"));
  EXPECT_EQ(jobs.list().size(), 3u);
  // Only a list replaces them: a text, an object or true keeps the categories.
  for (const char* notAList :
       {R"({"job_level":"1,2"})", R"({"job_level":{"type":1}})", R"({"job_level":true})"}) {
    jobs.parse(Json::parse(notAList));
    EXPECT_EQ(jobs.list().size(), 3u) << notAList;
  }
  // Entries that are no objects are no categories.
  jobs.parse(Json::parse(R"({"job_level":[3,"x",null,[1],{"type":2,"list":"201"}]})"));
  ASSERT_EQ(jobs.list().size(), 1u);
  EXPECT_EQ(jobs.list()[0]->type(), 2);
  jobs.parse(Json::parse(R"({"job_level":[]})"));
  EXPECT_TRUE(jobs.list().empty());
}

TEST_F(Activities, WorkReplyFieldsByTheirRules) {
  JobsData jobs;
  // cur_job_id takes precedence over id, so the job is 11 and not 5. The tired points stand beside
  // the reward in the reply but are stored in it.
  jobs.parse(Json::parse(R"({"id":5,"cur_job_id":"11","pos":2,"reset_count":1,"is_win":1,
      "win_count":3,"finish_rate":1500,"state":1,"reward":{"currency":[{"type":1,"value":20}]},
      "tired_point":4,"need":{"currency":[{"type":2,"value":3}]},"steps":2,"max_steps":5,
      "gf_id":1,"star":4,"reduce_finish_rate":10,"contest":{"rank":3},
      "new_rank":{"rank":2,"score":90},"job_refresh_time":60000})"));
  EXPECT_EQ(jobs.id(), 11);
  EXPECT_EQ(jobs.pos(), 2);
  EXPECT_EQ(jobs.resetCount(), 1);
  EXPECT_TRUE(jobs.wined());
  EXPECT_EQ(jobs.winCount(), 3);
  EXPECT_EQ(jobs.rate(), 1500);
  EXPECT_EQ(jobs.state(), 1);
  EXPECT_EQ(jobs.reward()->currencys()->getCurrency(1)->value(), 20);
  EXPECT_EQ(jobs.reward()->tiredPoint(), 4);
  EXPECT_EQ(jobs.need()->currencys()->getCurrency(2)->value(), 3);
  EXPECT_EQ(jobs.steps(), 2);
  EXPECT_EQ(jobs.maxSteps(), 5);
  EXPECT_EQ(jobs.gfId(), 1);
  EXPECT_EQ(jobs.star(), 4);
  EXPECT_EQ(jobs.reduceRate(), 10);
  EXPECT_EQ(jobs.contest()->rank(), 3);
  ASSERT_TRUE(jobs.rank());
  EXPECT_EQ((*jobs.rank())["score"], 90);
  // No manual clock is used here, so some of the 60000 may already have run off; the check leaves
  // room for that.
  EXPECT_GT(jobs.refreshCd()->time(), 50000);

  // A rate of 0 keeps the last one; a reply without a placing clears it.
  jobs.parse(Json::parse(R"({"finish_rate":0})"));
  EXPECT_EQ(jobs.rate(), 1500);
  EXPECT_FALSE(jobs.rank());
  jobs.parse(Json::parse(R"({"new_rank":{"rank":1}})"));
  jobs.parse(Json::parse(R"({"new_rank":null})"));
  EXPECT_FALSE(jobs.rank());
  // A placing that is no object is none.
  for (const char* odd : {R"({"new_rank":3})", R"({"new_rank":"1"})", R"({"new_rank":[1,2]})"}) {
    jobs.parse(Json::parse(R"({"new_rank":{"rank":1}})"));
    jobs.parse(Json::parse(odd));
    EXPECT_FALSE(jobs.rank()) << odd;
  }
}

TEST_F(Activities, InitializeClearsTheResultButKeepsTheJob) {
  JobsData jobs;
  // The contest is part of this reply to show that initialize() leaves it alone while it empties
  // the reward and the step counts.
  jobs.parse(Json::parse(R"({"id":11,"steps":2,"max_steps":5,"reduce_finish_rate":10,"star":3,
      "reward":{"currency":[{"type":1,"value":20}]},"contest":{"rank":3}})"));
  jobs.initialize();
  EXPECT_EQ(jobs.id(), 11);
  EXPECT_EQ(jobs.star(), 3);
  EXPECT_EQ(jobs.steps(), 0);
  EXPECT_EQ(jobs.maxSteps(), 0);
  EXPECT_EQ(jobs.reduceRate(), 0);
  EXPECT_EQ(jobs.reward()->currencys()->getCurrency(1)->value(), 0);
  EXPECT_EQ(jobs.contest()->rank(), 3);
}

TEST_F(Activities, CategoryLookupsSearchFromTheEnd) {
  JobsData jobs;
  // Job 12 is category 6, which two entries share, so current() gives the later one, id 2.
  // getType6() passes over that entry because its list is empty and gives id 1. The only entry of
  // type 7 has an empty list too, so getType7() gives null.
  jobs.parse(Json::parse(R"({"id":12,"job_level":[
      {"id":1,"type":6,"list":"201"},{"id":2,"type":6,"list":""},{"id":3,"type":0},
      {"id":4,"type":2,"list":"101"},{"id":5,"type":2},{"id":6,"type":7,"list":[]}]})"));
  EXPECT_EQ(jobs.current()->id(), 2);
  EXPECT_EQ(jobs.getType(2)->id(), 5);
  EXPECT_EQ(jobs.getType6()->id(), 1);
  EXPECT_EQ(jobs.getType7(), nullptr);
  EXPECT_EQ(jobs.getType(9), nullptr);
  EXPECT_EQ(jobs.getJob(4)->type(), 2);
  // A job without a row is of type 0.
  jobs.parse(Json::parse(R"({"id":99})"));
  EXPECT_EQ(jobs.current()->id(), 3);
}

TEST_F(Activities, ContestScoresAndRivals) {
  ContestData c;
  // A part that is no number becomes 0 and keeps its place, so the scores after it do not move up.
  c.parse(Json::parse(R"({"score":"120","rank":2,"score_team":"30,x,50",
                          "reward":{"currency":[{"type":5,"value":7}]}})"));
  EXPECT_EQ(c.score()->value(), 120);
  EXPECT_EQ(c.rank(), 2);
  EXPECT_EQ(rivals(c), (std::vector<std::int32_t>{30, 0, 50}));
  // An empty text does not clear the rivals; the three earlier ones stay.
  c.parse(Json::parse(R"({"score_team":""})"));
  EXPECT_EQ(rivals(c).size(), 3u);
  c.initialize();
  EXPECT_EQ(c.reward()->currencys()->getCurrency(5)->value(), 0);
  EXPECT_EQ(c.rank(), 2);
  EXPECT_FALSE(ContestData().list());
}

TEST_F(Activities, StudyLevelAppendsAndTheLaterLineWins) {
  StudysData study;
  const auto reply = Json::parse(R"({"id":301,"type":3,"is_win":true,"win_count":2,
      "study_level":[{"type":3,"level":5,"add_exp":10}],"reward":{},"tired_point":6})");
  study.parse(reply);
  // Parsing the same reply again appends a second line for type 3, level 5. Both match study 301,
  // and the search settles on the later one.
  study.parse(reply);
  ASSERT_EQ(study.list().size(), 2u);
  EXPECT_EQ(study.current(), study.list()[1]);
  EXPECT_EQ(study.type(), 3);
  EXPECT_TRUE(study.wined());
  EXPECT_EQ(study.winCount(), 2);
  EXPECT_EQ(study.reward()->tiredPoint(), 6);
  study.parse(Json::parse(R"({"type":0})"));
  EXPECT_EQ(study.type(), 3);
  // Study 302 has a table row, but at level 6, and no line of that level was reported.
  EXPECT_EQ(study.getStudy(302), nullptr);
}

TEST(Dates, DateIdOfZeroKeepsTheDate) {
  DatesData date;
  // The buff time arrives as text and is far beyond the 32-bit range, so it is held as a double.
  date.parse(Json::parse(R"({"date_id":4,"buff_time":"1700000000000","reward_time":30000})"));
  EXPECT_EQ(date.id(), 4);
  EXPECT_DOUBLE_EQ(date.buffTime(), 1700000000000.0);
  EXPECT_GT(date.rewardTime()->time(), 20000);
  date.parse(Json::parse(R"({"date_id":0,"buff_time":0})"));
  EXPECT_EQ(date.id(), 4);
  EXPECT_DOUBLE_EQ(date.buffTime(), 1700000000000.0);
  // A reply with zero cannot clear the date, but initialize() does.
  date.initialize();
  EXPECT_EQ(date.id(), 0);
}

TEST(Dates, PlaceReadsItsKeysAlways) {
  DateData place;
  // The place takes its id from date_id and ignores the id key, which is why the second reply,
  // with only id 2, brings it to 0.
  place.parse(Json::parse(R"({"id":2,"date_id":5,"is_active":1,"event_list":[{"event_id":1}]})"));
  EXPECT_EQ(place.id(), 5);
  EXPECT_TRUE(place.active());
  EXPECT_EQ(place.activeEvents().size(), 1u);
  place.parse(Json::parse(R"({"id":2})"));
  EXPECT_EQ(place.id(), 0);
  EXPECT_FALSE(place.active());
  // Without event_list the earlier events are gone, and the value is a JSON null and not an empty
  // array.
  EXPECT_TRUE(place.activeEvents().is_null());
}
