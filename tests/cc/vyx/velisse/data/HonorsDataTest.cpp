/*
 * Checks achievements from the table row to the claim. HonorsData builds its list from
 * sys_achievement, a reply sets the progress of the achievements it names, and update() feeds job
 * results to those of one kind. execute(), which a reply with a list also triggers, then decides
 * which are active and which are finished. getHonorsFinish() offers those to be claimed. The
 * requirements read other achievements and the first girl, so the tables and the girls have to be
 * in place first.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/HonorCurrencyData.h"
#include "cc/vyx/velisse/data/HonorStudyData.h"
#include "cc/vyx/velisse/data/HonorTopData.h"
#include "cc/vyx/velisse/data/HonorWorkData.h"
#include "cc/vyx/velisse/data/HonorsData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/support/Tables.h"

using namespace cc::vyx::velisse::data;
using velisse_test::addTable;

namespace {

class Honors : public velisse_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // Jobs: category and code.
    addTable("sys_job", {"id", "type", "code"},
             {{"11", "2", "0"},
              {"13", "1", "4"},
              {"14", "4", "0"},
              {"15", "6", "0"},
              {"16", "1", "0"},
              {"17", "3", "0"}});
    // The rows are deliberately out of page order. sys_type picks the kind: 1 study, 2 work, 3
    // date, 4 ranking, 5 currency. A requirement pairs an id with a value, so "12:3" asks for a
    // count of 3 on achievement 12. An ext_type such as "1_4" means category 1, code 4. Row 50
    // holds broken pairs and an unknown id, none of which may block it.
    addTable("sys_achievement",
             {"id", "sys_type", "steps", "op_type", "ext_type", "con_value", "need_achieve",
              "need_ability", "page", "sort", "max_finish_times"},
             {{"10", "1", "", "", "", "", "12:3", "", "3", "1", ""},
              {"12", "3", "", "", "", "", "", "", "1", "1", ""},
              {"20", "2", "3", "1", "1", "", "", "", "2", "1", ""},
              {"21", "2", "1", "3", "1_4", "10", "", "", "2", "2", ""},
              {"22", "2", "1", "1", "4", "", "", "", "2", "3", ""},
              {"23", "2", "1", "1", "6", "5", "", "", "2", "4", ""},
              {"24", "2", "1", "2", "3", "80", "", "", "2", "5", ""},
              {"30", "4", "1", "2", "1", "10", "", "", "1", "2", ""},
              {"31", "4", "1", "1", "1", "10", "", "", "1", "3", ""},
              {"40", "5", "", "", "", "", "", "2:40", "1", "4", ""},
              {"50", "1", "", "", "", "", "99:1,0,", "0,5,:", "1", "5", "1"}});
    girls_ = std::make_shared<GirlsData>();
    // Ability 2 stands at 39, one below the 40 that row 40 asks for, so a single change in a test
    // can tip the requirement.
    girls_->parse(Json::parse(R"([{"gf_id":1,"ability":"2:39"}])"));
    // The list is built here from the table, so addTable has to come first. The girls are shared,
    // which lets a test change an ability that the achievements then see.
    honors_ = std::make_shared<HonorsData>(girls_);
  }

  HonorDataPtr honor(std::int32_t id) { return honors_->getHonor(id); }
  void report(const char* json) { honors_->parse(Json::parse(json)); }
  // Parsing the id is enough to place the job, since sys_job supplies its category and code: id 16
  // gives category 1, code 0. Callers dereference the temporary pointer within the update() call,
  // for which it stays alive.
  static std::shared_ptr<JobsData> job(const char* json) {
    auto j = std::make_shared<JobsData>();
    j->parse(Json::parse(json));
    return j;
  }
  bool toClaim(std::int32_t id) {
    auto done = honors_->getHonorsFinish();
    // With nothing to claim the result is null and not an empty list, so it has to be tested
    // before the loop.
    if (!done) return false;
    for (const auto& h : *done)
      if (h->id() == id) return true;
    return false;
  }

  std::shared_ptr<GirlsData> girls_;
  std::shared_ptr<HonorsData> honors_;
};

}  // namespace

TEST_F(Honors, BuiltFromTheTableInPageOrderWithTheClassOfTheirKind) {
  const auto& list = honors_->list();
  ASSERT_EQ(list.size(), 11u);
  // Less-or-equal is needed because several rows share a page.
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1]->page(), list[i]->page());
  EXPECT_EQ(list.back()->page(), 3);
  EXPECT_NE(std::dynamic_pointer_cast<HonorStudyData>(honor(10)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<HonorWorkData>(honor(20)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<HonorTopData>(honor(30)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<HonorCurrencyData>(honor(40)), nullptr);
  EXPECT_EQ(honor(12)->type(), HonorData::DATE);
  // A goal the server never reported is reached from the start.
  EXPECT_EQ(honor(20)->step(), 3);
  EXPECT_EQ(honor(20)->state(), 0);
  EXPECT_EQ(honors_->getHonor(77), nullptr);
  EXPECT_FALSE(honors_->getHonorsFinish());
}

TEST(HonorsWithoutTable, EmptyList) {
  // This test does not use the fixture, so it drops the tables itself; rows from an earlier test
  // would otherwise fill the list.
  vorn::data::DataManager::dispose(true);
  HonorsData honors;
  EXPECT_TRUE(honors.list().empty());
  honors.execute();
  EXPECT_FALSE(honors.getHonorsFinish());
}

TEST_F(Honors, AchievementRequirementHoldsActivationBackUntilTheCountIsReached) {
  // Row 10 needs a count of 3 on achievement 12, so a count of 2 leaves it inactive.
  report(R"({"list":[{"id":12,"count":2}]})");
  EXPECT_FALSE(honor(10)->activaed());
  EXPECT_FALSE(toClaim(10));
  // Unreported achievements finish once active; ids outside the table do not hold them back.
  EXPECT_TRUE(toClaim(50));
  report(R"({"list":[{"id":12,"count":3},{"id":999,"state":1}]})");
  EXPECT_TRUE(honor(10)->activaed());
  EXPECT_TRUE(toClaim(10));
}

TEST_F(Honors, AbilityRequirementReadsTheFirstGirl) {
  honors_->execute();
  EXPECT_FALSE(honor(40)->activaed());
  girls_->getGirl(1)->ability()->setAbility(2, 40);
  // Raising the ability to 40 has no effect by itself; activation is worked out again only when
  // execute() runs.
  honors_->execute();
  EXPECT_TRUE(honor(40)->activaed());
  EXPECT_TRUE(toClaim(40));
}

TEST_F(Honors, AbilityRequirementIsNotMetWithoutTheFirstGirl) {
  auto alone = std::make_shared<HonorsData>();
  alone->execute();
  EXPECT_FALSE(alone->getHonor(40)->activaed());
  EXPECT_TRUE(alone->getHonor(12)->activaed());
}

TEST_F(Honors, WorkAchievementCountsJobResultsThenCompletes) {
  report(R"({"list":[{"id":20,"state":1,"steps":2,"count":4}]})");
  EXPECT_TRUE(honor(20)->activaed());
  EXPECT_FALSE(honor(20)->finished());
  // A five-star result of category 1, code 0 matches row 20 and moves its step from 2 to 3, the
  // goal. update() does no more than that. The following execute() compares the step with the
  // goal, raises the count from 4 to 5 and puts the state back to 0.
  honors_->update(HonorData::WORK, *job(R"({"id":16,"star":5})"));
  EXPECT_EQ(honor(20)->step(), 3);
  EXPECT_FALSE(honor(20)->finished());
  honors_->execute();
  EXPECT_TRUE(honor(20)->finished());
  EXPECT_EQ(honor(20)->count(), 5);
  EXPECT_EQ(honor(20)->state(), 0);
  EXPECT_TRUE(toClaim(20));
}

TEST_F(Honors, StudyAchievementUnderWayFinishesAtItsFirstRun) {
  // The count of 3 for achievement 12 activates achievement 10 within the same reply, so its first
  // run finishes it and raises its count from 0 to 1.
  report(R"({"list":[{"id":12,"count":3},{"id":10,"state":1}]})");
  EXPECT_TRUE(honor(10)->finished());
  EXPECT_EQ(honor(10)->count(), 1);
  EXPECT_EQ(honor(10)->state(), 0);
}

TEST_F(Honors, GrantedAchievements) {
  // Limited completions: stays complete and is not claimed again.
  report(R"({"list":[{"id":50,"state":2}]})");
  EXPECT_TRUE(honor(50)->finished());
  EXPECT_FALSE(toClaim(50));
  // Unlimited: granted again, counted, and to be claimed again.
  report(R"({"list":[{"id":12,"state":2,"count":1}]})");
  EXPECT_EQ(honor(12)->count(), 2);
  EXPECT_EQ(honor(12)->state(), 0);
  EXPECT_TRUE(toClaim(12));
}

TEST_F(Honors, FailingTestOfAnAchievementUnderWayChangesNothing) {
  // Both are short of their goals, 1 of 3 and 0 of 1. Even state 2 does not finish an achievement
  // whose step is too low, and its state and count stay as reported.
  report(R"({"list":[{"id":20,"state":1,"steps":1},{"id":21,"state":2,"steps":0}]})");
  EXPECT_FALSE(honor(20)->finished());
  EXPECT_FALSE(honor(21)->finished());
  EXPECT_EQ(honor(21)->state(), 2);
  EXPECT_EQ(honor(21)->count(), 0);
}

TEST_F(Honors, ReplyElementWithoutValueResetsOnlyTheValue) {
  // Without a list nothing is read and nothing runs.
  report(R"({"lists":[{"id":20,"state":1}]})");
  // Achievement 12 has no requirement, so it would be finished by now if the misspelt key had
  // started a run.
  EXPECT_FALSE(honor(12)->finished());
  EXPECT_EQ(honor(20)->state(), 0);

  honor(20)->setValue(9);
  // The step, state and count set here have to survive the next reply, which names the achievement
  // but carries none of them.
  report(R"({"list":[{"id":20,"state":1,"steps":2,"count":4}]})");
  report(R"({"list":[{"id":20}]})");
  EXPECT_EQ(honor(20)->value(), 0);
  EXPECT_EQ(honor(20)->step(), 2);
  EXPECT_EQ(honor(20)->state(), 1);
  EXPECT_EQ(honor(20)->count(), 4);
}

TEST_F(Honors, JobResultsCountByCategoryCodeAndOperation) {
  struct Case {
    std::int32_t honor;
    std::int32_t kind;
    const char* job;
    bool counts;
  };
  // The cases sit on both sides of a limit where there is one, such as placing 10 against 11 or
  // score 80 against 79. Contest placing 0 does not count although it is below the limit of 5.
  const Case cases[] = {
      // Work, op 1 (five stars), category 1 code 0.
      {20, HonorData::WORK, R"({"id":16,"star":5})", true},
      {20, HonorData::WORK, R"({"id":16,"star":4})", false},
      // A code-less ext_type matches only code 0.
      {20, HonorData::WORK, R"({"id":13,"star":5})", false},
      {20, HonorData::WORK, R"({"id":11,"star":5})", false},
      // Work, op 3 (placing at most 10), category 1 code 4.
      {21, HonorData::WORK, R"({"id":13,"new_rank":{"rank":10}})", true},
      {21, HonorData::WORK, R"({"id":13,"new_rank":{"rank":11}})", false},
      {21, HonorData::WORK, R"({"id":13})", false},
      // Category 4 never counts.
      {22, HonorData::WORK, R"({"id":14,"star":5})", false},
      // Category 6 compares the contest placing.
      {23, HonorData::WORK, R"({"id":15,"contest":{"rank":5}})", true},
      {23, HonorData::WORK, R"({"id":15,"contest":{"rank":6}})", false},
      {23, HonorData::WORK, R"({"id":15,"contest":{"rank":0}})", false},
      // Work, op 2 (score at least 80), category 3.
      {24, HonorData::WORK, R"({"id":17,"new_rank":{"score":80}})", true},
      {24, HonorData::WORK, R"({"id":17,"new_rank":{"score":79}})", false},
      // Ranking, category 1, op 2: placing at most 10; op 1 never.
      {30, HonorData::TOP, R"({"id":16,"new_rank":{"rank":3}})", true},
      {30, HonorData::TOP, R"({"id":16,"new_rank":{"rank":30}})", false},
      {31, HonorData::TOP, R"({"id":16,"new_rank":{"rank":3},"star":5})", false},
      // Each kind hears only its own results.
      {30, HonorData::WORK, R"({"id":16,"new_rank":{"rank":3}})", false},
      {20, HonorData::TOP, R"({"id":16,"star":5})", false},
  };
  for (const auto& c : cases) {
    auto h = honor(c.honor);
    // An unreported achievement starts at its goal and several cases share one, so the step is set
    // to 0 to measure a single update.
    h->setStep(0);
    honors_->update(c.kind, *job(c.job));
    EXPECT_EQ(h->step(), c.counts ? 1 : 0) << c.honor << " " << c.job;
  }
}
