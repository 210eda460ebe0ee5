#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/jobs/JobsFixture.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"

namespace velisse_test {

// The end of a job over tables of its own: a category-2 job and the contest with three rivals,
// their star and contest stories of one line each, the placings' factors and the contestants.
// A job is ended as the steps' popup leaves it: the last reply parsed into the job record and
// taken by the protocol as its last reply.
class ResultTest : public JobsTest {
 protected:
  using Navigator = cc::vyx::velisse::Navigator;
  using AlertWorkStoryItem = cc::vyx::velisse::item::AlertWorkStoryItem;

  void SetUp() override {
    JobsTest::SetUp();
    using vorn::data::DataManager;
    DataManager::remove("ui");
    addTable(
        "ui", {"id", "value"},
        {{"TIP", "Tip"}, {"CONTEST_SCORE", "·scores"}, {"CONTEST_TOP", "·top"}, {"SCORE", "pts"}});
    for (const char* table : {"sys_job", "sys_job_rank", "sys_contest", "sys_npc", "sys_story"})
      DataManager::remove(table);
    addTable("sys_job",
             {"id", "name", "type", "icon_id", "star1_plot", "star2_plot", "star3_plot",
              "star4_plot", "star5_plot"},
             {{"201", "Ad", "2", "job201", "", "0", "r3", "", "r5"},
              {"101", "Shop", "1", "job101", "", "", "", "", ""},
              {"601", "Cup", "6", "job601", "", "", "", "", ""},
              {"602", "Final", "6", "job602", "", "", "", "", ""}});
    addTable("sys_job_rank", {"id", "type", "score_rate"}, {{"2_1", "2", "20"}});
    addTable("sys_contest",
             {"id", "job", "name", "npc", "plot1", "plot2", "plot3", "plot4", "plot5"},
             {{"1", "601", "Cup", "2001,2002,2003", "p1", "p2", "p3", "p4", "p5"},
              {"2", "602", "Final", "2001", "p1", "", "p3", "p4", "p5"}});
    addTable("sys_npc", {"id", "name", "icon"},
             {{"1001", "Girl", "1"},
              {"2001", "Bai", "21"},
              {"2002", "Tang", "22"},
              {"2003", "Xia", "23"}});
    addTable("sys_story", {"id", "text", "nextid"},
             {{"r3", "three", "0"},
              {"r5", "five", "0"},
              {"p1", "one", "0"},
              {"p2", "two", "0"},
              {"p3", "top", "0"},
              {"p4", "low", "0"},
              {"p5", "champion", "0"}});
    jobs(offers({{2, "201"}, {1, "101"}, {6, "601"}}));
    girls(R"([{"gf_id":1,"gf_name":"Lin","ability":[
      {"type":1,"level":6,"org_level":4,"exp":40,"next_exp":100},
      {"type":3,"level":2,"org_level":2,"exp":50,"next_exp":100},
      {"type":6,"level":1,"org_level":1,"exp":0,"next_exp":100}]}])");
    role()->job()->setGfId(1);
  }

  // The last reply of job `id`, as the steps' popup leaves it: parsed into the job record, and
  // the protocol's last reply.
  void ended(int id, const Json& extra) {
    Json body = {{"id", id},       {"cur_job_id", id},    {"steps", 5},
                 {"max_steps", 5}, {"finish_rate", 8750}, {"state", 1},
                 {"gf_id", 1}};
    body.update(extra);
    role()->job()->parse(body);
    // A reply no screen acts on, so that it only becomes the protocol's last.
    reply(Command::JOB_RANK_KEY, body);
  }

  // Reads every story line through while the show or the result plays, up to `ms`.
  std::vector<std::pair<int, std::string>> readStories(const std::function<bool()>& playing,
                                                       double ms = 30000) {
    std::vector<std::pair<int, std::string>> told;
    for (double t = 0; t < ms && playing(); t += 16) {
      run(16);
      if (auto story = workStory(); story && !story->finished()) {
        told.emplace_back(role()->job()->story()->type(), role()->job()->story()->oid());
        click(story->dialogs());
        click(story->dialogs());
      }
    }
    return told;
  }
};

}  // namespace velisse_test
