#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/QuietServerTest.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// The job board's widgets over tables of their own, on the main screen, its requests answered by
// a quiet local server.
class JobsTest : public QuietServerTest {
 protected:
  using Json = nlohmann::json;
  using Command = cc::vyx::velisse::Command;
  using Common = cc::vyx::velisse::Common;

  void SetUp() override {
    QuietServerTest::SetUp();
    if (HasFatalFailure()) return;
    jobTables();
    girls(R"([{"gf_id":4,"gf_name":"A","ability":"1:4,3:1"},{"gf_id":9,"gf_name":"B"}])");
  }

  // Jobs of every shape a card shows, categories' prices, the texts and the restart period.
  static void jobTables() {
    using vorn::data::DataManager;
    DataManager::remove("ui");
    addTable("ui", {"id", "value"},
             {{"TIP", "Tip"},
              {"WORK_TYPE", "Note: {s} {s}"},
              {"WORK_REFRESH", "Refresh?"},
              {"WORK_ENTER", "Shop {name}? {name}"},
              {"WORK_PLAY", "Not open yet"}});
    addTable("sys_job",
             {"id", "name", "type", "star", "icon_id", "remark", "need_cash", "need_gold",
              "need_ap", "need_ability", "need_steps", "effect_time", "reward_cash", "reward_gold",
              "reward_crystal", "reward_exp", "start_plot"},
             {// Everything: abilities out of order, energy, hours, three currencies, two gains.
              {"101", "Shop", "1", "1", "job_101", "Busy", "", "", "1:5", "3:2,1:4", "3", "5400",
               "300", "20", "7", "4:10,2:-1", "s101"},
              // No cost or requirement at all: the hours are not shown either.
              {"102", "Hall", "1", "0", "job_102", "0", "", "", "", "", "4", "7200", "100", "", "",
               "", "s102"},
              // A cost that is never shown still brings the hours; a note of "null" is none.
              {"103", "Club", "2", "0", "job_103", "null", "", "5", "", "", "", "3599", "", "", "",
               "", "s103"},
              // Cells that are no numbers read 0.
              {"104", "Odd", "2", "x", "job_104", "", "", "", "1:y", "z:3", "q", "abc", "w", "", "",
               "", "s104"},
              {"601", "Cup", "6", "2", "job_601", "", "", "", "1:3", "1:3", "5", "3600", "2000", "",
               "", "", "c601"},
              {"701", "Gala", "7", "2", "job_701", "Soon", "", "", "1:3", "3:3", "4", "7200",
               "1200", "", "", "", "s701"}});
    addTable("sys_job_up", {"id", "type", "level", "refresh_currency"},
             {{"1_1", "1", "1", "2:10"},
              {"1_2", "1", "2", "1:30"},
              {"2_1", "2", "1", "4:5"},
              {"2_2", "2", "2", "2:-10"},
              {"3_1", "3", "1", "9:10"},
              {"3_2", "3", "2", ""},
              {"5_1", "5", "1", "2:x"}});
    addTable("sys_role", {"id", "job_refresh_time"}, {{"1", "60000"}});
  }

  static void girls(const char* json) { role()->girls()->parse(Json::parse(json)); }
  static void jobs(const Json& reply) { role()->job()->parse(reply); }
  // Categories of the types given, each offering its jobs as "id,id".
  static Json offers(const std::vector<std::pair<int, std::string>>& categories) {
    Json list = Json::array();
    int n = 0;
    for (const auto& [type, ids] : categories)
      list.push_back({{"id", ++n},
                      {"type", type},
                      {"level", 1},
                      {"exp", 30},
                      {"next_exp", 120},
                      {"list", ids}});
    return {{"job_level", list}};
  }

  // A press and release at a point of the stage, as the pointer makes them.
  void tapAt(const platform::Point& p) {
    stage->injectMouseDown(p.x, p.y);
    stage->injectMouseUp(p.x, p.y);
  }
  // The middle of an object, on the stage.
  static platform::Point middleOf(const platform::DisplayObjectPtr& o, double w, double h) {
    return o->localToGlobal({w / 2, h / 2});
  }

  template <class T>
  std::vector<std::shared_ptr<T>> shown() const {
    return onPopupLayer<T>();
  }
};

}  // namespace velisse_test
