/*
 * Checks the main menu entries, the start of a contest and the claiming of achievements. The menu
 * is computed from the fun_key table, the role's key and the static settings of Common. The
 * contest and claim tests load role data from JSON, call Common, and then compare the form fields
 * that reach a local test server or the story that opens. Much of this runs over frames, so the
 * tests advance frames or a controlled clock before they look. Static settings and singletons
 * outlive a test, which is why the fixtures reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Account.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "support/TestServer.h"
#include "vorn/net/HttpRequest.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::Json;
using velisse_test::addTable;

namespace {

class CommonMenu : public velisse_test::AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // Common's settings are static, so a platformName or tested value left by another test would
    // change the menu here.
    Common::resetSettings();
    // The fun_key column is the level an entry needs. At level 0 this opens 3, 15, 1 and 9, at 5
    // also 5, and at 100 also 20, while 101 stays shut even then. Ids are deliberately unsorted,
    // so table order shows in the result.
    addTable("fun_key", {"id", "type", "fun_key", "iconId"},
             {{"3", "1", "0", "i3"},
              {"15", "1", "0", "i15"},
              {"1", "1", "-1", "i1"},
              {"8", "2", "0", "i8"},  // a side button
              {"5", "1", "5", "i5"},
              {"20", "1", "100", "i20"},
              {"9", "1", "soon", "i9"},  // no number: open from the start
              {"101", "1", "101", "i101"}});
  }
  void TearDown() override {
    Common::resetSettings();
    AccountTest::TearDown();
  }
  using Ids = std::vector<std::int32_t>;
};

}  // namespace

TEST_F(CommonMenu, EntriesOpenFromTheirLevelInTableOrder) {
  EXPECT_EQ(Common::getFunKey(), 0u);
  EXPECT_EQ(Common::getMeun(), (Ids{3, 15, 1, 9}));
  user()->role()->fun()->setKey(5);
  EXPECT_EQ(Common::getFunKey(), 5u);
  EXPECT_EQ(Common::getMeun(), (Ids{3, 15, 1, 5, 9}));
  // The tested switch outranks the role's own key: 5 is still stored, but 100 is what counts.
  Common::tested = true;
  EXPECT_EQ(Common::getFunKey(), 100u);
  EXPECT_EQ(Common::getMeun(), (Ids{3, 15, 1, 5, 20, 9}));
  // The server's -1 is the highest level.
  Common::tested = false;
  user()->role()->fun()->parse(Json{{"fun_key", -1}});
  EXPECT_EQ(Common::getMeun(), (Ids{3, 15, 1, 5, 20, 9, 101}));
}

// Entry 15 is the account binding. The other three entries open at level 0 do not depend on the
// platform, so the size falls from 4 to 3 exactly when 15 is missing.
TEST_F(CommonMenu, AccountBindingOnlyInPlainBuildsWhileUnbound) {
  const struct {
    const char* platform;
    bool listed;
  } cases[] = {{"AND", true}, {"IOS", true}, {"Baidu", false}, {"Nduo", false}, {"", false}};
  for (const auto& c : cases) {
    // The setting itself: an empty one is no plain build, whatever the system is.
    Common::platformName = c.platform;
    auto ids = Common::getMeun();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 15) != ids.end(), c.listed) << c.platform;
    EXPECT_EQ(ids.size(), c.listed ? 4u : 3u) << c.platform;
  }
  Common::platformName = "AND";
  // Once the account is bound, entry 15 goes away even in a plain build.
  user()->parse(Json{{"pid", "7"}, {"is_bundle", 1}});
  ASSERT_TRUE(user()->isBundle());
  EXPECT_EQ(Common::getMeun(), (Ids{3, 1, 9}));
}

// Two ways to have no rows: first a table with only a side button of type 2, then no tables at all
// after dispose.
TEST_F(CommonMenu, NoMenuRowsGiveAnEmptyMenu) {
  vorn::data::DataManager::remove("fun_key");
  addTable("fun_key", {"id", "type", "fun_key", "iconId"}, {{"8", "2", "0", "i8"}});
  EXPECT_TRUE(Common::getMeun().empty());
  vorn::data::DataManager::dispose(true);
  EXPECT_TRUE(Common::getMeun().empty());
}

namespace {

// The contest and the achievement claim on the main screen, with requests going to the local
// test server.
class CommonContest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The test server refuses forms it finds too old.
    clock.setWall(std::chrono::duration<double, std::milli>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
    // Contest jobs are 301 and 302, of type 6. The contest rows stand in the opposite order, so a
    // lookup by position instead of by the job column would pick the wrong story.
    addTable("sys_job", {"id", "type", "code", "start_plot"},
             {{"16", "1", "0", "s16"}, {"301", "6", "0", "s301"}, {"302", "6", "0", "s302"}});
    addTable("sys_contest", {"id", "job", "start_plot"},
             {{"1", "302", "c302"}, {"2", "301", "c301"}});
    vorn::data::DataManager::remove("sys_achievement");
    // Table order is 31, 20, 12, 25, 40, which differs from id order. Row 20 needs three steps,
    // and row 40 asks for ability 2:40, which the role here does not reach.
    addTable("sys_achievement",
             {"id", "sys_type", "steps", "op_type", "ext_type", "con_value", "need_achieve",
              "need_ability", "page", "sort", "max_finish_times"},
             {{"31", "3", "", "", "", "", "", "", "1", "1", ""},
              {"20", "2", "3", "1", "1", "", "", "", "2", "1", ""},
              {"12", "3", "", "", "", "", "", "", "3", "1", ""},
              {"25", "3", "", "", "", "", "", "", "4", "1", ""},
              {"40", "5", "", "", "", "", "", "2:40", "5", "1", ""}});
    // A role built over these tables.
    cc::vyx::velisse::data::UserData::getInstance()->reset();
    // Role data must be rebuilt over the new tables before the game screen opens, and the server
    // must be running before its address is taken.
    Command::getInstance();
    toGame();
    ASSERT_TRUE(server.running());
    Common::server = server.url("/");
  }
  void TearDown() override {
    // Requests under way are run out first, so that their replies do not arrive after Command and
    // the server are gone.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::dispose();
    ScreensTest::TearDown();
  }
  using Command = cc::vyx::velisse::Command;

  static void jobs(const char* json) { role()->job()->parse(Json::parse(json)); }
  static void girls(const char* json) { role()->girls()->parse(Json::parse(json)); }
  // This looks at requests under way, so it turns true again once a reply is in. That makes it
  // usable as a wait condition too.
  static bool nothingSent() { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  // The fields of the one request the server logged, as name=value.
  std::vector<std::string> sent() {
    EXPECT_TRUE(testsupport::runFramesUntil([&] { return !server.requests().empty(); }));
    std::vector<std::string> out;
    auto logged = server.requests();
    if (logged.empty()) return out;
    // The last logged request is the one compared. The fields t and v are left out of the
    // comparison.
    for (const auto& field : logged.back()["fields"]) {
      std::string name = field[0];
      if (name == "t" || name == "v") continue;
      out.push_back(name + "=" + field[1].get<std::string>());
    }
    return out;
  }

  testsupport::TestServer server;
};

}  // namespace

// Three things are needed together: a job level of type 6, a list that is not empty and a
// countdown at zero. Type 2 with job 16 fails although its time is up. The countdown follows the
// clock in milliseconds, so 60000 is still running after 59999 and is over one millisecond later.
TEST_F(CommonContest, DueOnlyWithJobsAndTheCountdownRunOut) {
  EXPECT_FALSE(Common::contested());
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"","left_time":0}]})");
  EXPECT_FALSE(Common::contested());
  jobs(R"({"job_level":[{"id":1,"type":2,"list":"16","left_time":0}]})");
  EXPECT_FALSE(Common::contested());
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"301,302","left_time":60000}]})");
  EXPECT_FALSE(Common::contested());
  clock.advance(59999);
  EXPECT_FALSE(Common::contested());
  clock.advance(1);
  EXPECT_TRUE(Common::contested());
}

TEST_F(CommonContest, DueContestStartsItsFirstJobWithTheFirstGirl) {
  girls(R"([{"gf_id":4,"gf_name":"A"},{"gf_id":1,"gf_name":"B"}])");
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"301,302","left_time":0}]})");
  auto job = role()->job();
  // Position 3, job 302 and girl 1 are stale choices that the contest must overwrite. "First"
  // means list order, so girl 4 is taken before girl 1.
  job->setPos(3);
  job->setId(302);
  job->setGfId(1);
  Common::onContest();
  EXPECT_EQ(job->pos(), 0);
  EXPECT_EQ(job->id(), 301);
  EXPECT_EQ(job->gfId(), 4);
  EXPECT_EQ(job->story()->oid(), "s301");
  EXPECT_EQ(job->story()->type(), 1);
  // Two frames give a story time to open, which shows that it is held back.
  frame();
  frame();
  EXPECT_EQ(workStory(), nullptr) << "the start story waits for the reply";
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"m=show", "showId=10003", "pos=0", "gfId=4", "jId=301"}));
  EXPECT_EQ(server.requests().size(), 1u);
}

// The check for a girl comes before any change: position 2 survives, no story is set and no
// request leaves.
TEST_F(CommonContest, DueContestWithoutAGirlDoesNothing) {
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"301","left_time":0}]})");
  role()->job()->setPos(2);
  Common::onContest();
  EXPECT_TRUE(nothingSent());
  EXPECT_EQ(role()->job()->pos(), 2);
  EXPECT_EQ(role()->job()->story()->type(), 0);
}

// With time left, nothing goes to the server. The story comes from the contest row of the first
// job, c301, and not from the job's own start plot s301.
TEST_F(CommonContest, BeforeItIsDueTheOpeningStoryLeadsToTheJobPlay) {
  girls(R"([{"gf_id":1,"gf_name":"B"}])");
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"301,302","left_time":5000}]})");
  Common::onContest();
  EXPECT_TRUE(nothingSent());
  frame();
  frame();
  ASSERT_TRUE(workStory());
  EXPECT_EQ(role()->job()->story()->type(), 0) << "the opening names no row: over at once";
  EXPECT_EQ(role()->job()->story()->oid(), "c301");
  // The screen changes only after the story has ended, so the play screen must not be current yet.
  EXPECT_NE(nav()->current(), Navigator::GAME_WORK_PLAY);
  settle();
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_PLAY);
  EXPECT_EQ(role()->job()->story()->type(), 0);
}

// The first call has no job data at all. The second has job 16, which exists in sys_job but has no
// row in sys_contest.
TEST_F(CommonContest, WithoutAContestJobOrItsRowNothingHappens) {
  girls(R"([{"gf_id":1,"gf_name":"B"}])");
  Common::onContest();
  jobs(R"({"job_level":[{"id":1,"type":6,"list":"16","left_time":5000}]})");
  Common::onContest();  // job 16 has no contest row
  frame();
  frame();
  EXPECT_EQ(workStory(), nullptr);
  EXPECT_TRUE(nothingSent());
  settle();
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

TEST_F(CommonContest, FinishedAchievementsAreClaimedTogetherInListOrder) {
  // Work achievement 20 is two of three steps on; the date ones are finished and unclaimed.
  role()->honors()->parse(Json::parse(R"({"list":[{"id":20,"state":1,"steps":2,"count":4}]})"));
  Common::execute();
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"m=show", "showId=10027", "gfId=1", "achid=31,12,25"}));
  // One more job result finishes it; it is claimed in its place in the list.
  auto result = std::make_shared<cc::vyx::velisse::data::JobsData>();
  result->parse(Json::parse(R"({"id":16,"star":5})"));
  // This takes achievement 20 from two steps to the three it needs.
  Common::honors(2, *result);
  EXPECT_EQ(role()->honors()->getHonor(20)->step(), 3);
  // The first claim must be finished before the second is sent; the log then grows from one
  // request to two, and sent() reads the newer one.
  testsupport::runFramesUntil([&] { return nothingSent(); });
  Common::execute();
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return server.requests().size() == 2; }));
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"m=show", "showId=10027", "gfId=1", "achid=31,20,12,25"}));
}

TEST_F(CommonContest, NothingFinishedSendsNothing) {
  vorn::data::DataManager::remove("sys_achievement");
  addTable("sys_achievement",
           {"id", "sys_type", "steps", "op_type", "ext_type", "con_value", "need_achieve",
            "need_ability", "page", "sort", "max_finish_times"},
           {{"40", "5", "", "", "", "", "", "2:40", "5", "1", ""}});
  // The role's list is built from the table, so the reset has to follow the table change. Only row
  // 40 is left, and its ability requirement is not met.
  cc::vyx::velisse::data::UserData::getInstance()->reset();
  Common::execute();
  EXPECT_TRUE(nothingSent());
  EXPECT_FALSE(role()->honors()->getHonorsFinish());
}
