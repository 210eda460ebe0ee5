#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/support/QuietServerTest.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// The study popups over tables of their own on a 700 x 960 stage (so the top bar's counters
// stand 30 in from the art's 640), on the main screen, its requests answered by a quiet local
// server.
class StudyTest : public QuietServerTest {
 protected:
  using Json = nlohmann::json;
  using Command = cc::vyx::velisse::Command;
  using Common = cc::vyx::velisse::Common;
  using AlertStudyItem = cc::vyx::velisse::item::AlertStudyItem;
  using AlertStudyResultItem = cc::vyx::velisse::item::AlertStudyResultItem;

  int stageWidth() const override { return 700; }
  int stageHeight() const override { return 960; }

  void SetUp() override {
    QuietServerTest::SetUp();
    if (HasFatalFailure()) return;
    studyTables();
    role()->girls()->parse(Json::parse(
        R"([{"gf_id":1,"gf_name":"A","ability":[{"type":1,"level":3,"org_level":2,"exp":90,"next_exp":100},{"type":3,"level":5,"org_level":5,"exp":10,"next_exp":100}]},{"gf_id":9,"gf_name":"B"}])"));
    // Lines of singing at 1, acting at 2 and charm at 1.
    role()->study()->parse(Json::parse(
        R"({"study_level":[{"type":1,"level":1,"exp":45,"next_exp":100},{"type":2,"level":2,"exp":0,"next_exp":0},{"type":3,"level":1,"exp":20,"next_exp":100}]})"));
  }

  static void studyTables() {
    using vorn::data::DataManager;
    DataManager::remove("ui");
    addTable("ui", {"id", "value"}, {{"TIP", "Tip"}, {"CHANGE_WIN", "Turn it into a win?"}});
    addTable("sys_role", {"id", "win_reward_rate"}, {{"1", "0:500:1000:1500:2000:2500"}});
    addTable("sys_study_up", {"id", "type", "level"},
             {{"101", "1", "1"},
              {"102", "1", "2"},
              {"103", "1", "3"},
              {"202", "2", "2"},
              {"301", "3", "1"}});
    addTable(
        "sys_study",
        {"id", "need_cash", "need_gold", "need_crystal", "need_currency", "need_ap", "need_exp",
         "need_goods", "start_plot", "scene", "action_id", "change_result", "win3_plot",
         "win6_plot", "win10_plot"},
        {{"101", "100", "", "", "", "1:2", "", "", "st1", "cj26", "study1", "2:5", "w3", "0",
          "w10"},
         {"102", "", "30", "5", "", "", "", "", "0", "cj27", "study2", "2:30:3:5:9:7", "", "", ""},
         {"103", "", "", "", "", "", "", "", "", "", "study3", "", "", "", ""},
         // Every kind of price at once, and cells that are no numbers.
         {"202", "x", "", "", "1:50,5:4", "1:1,2:3", "3:7", "2:8:1", "", "cj21", "", "x:1", "", "",
          ""},
         {"301", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}});
    addTable("sys_goods", {"id", "name", "icon_id"}, {{"8", "Tea", "g8"}});
  }

  template <class T>
  std::vector<std::shared_ptr<T>> shown() const {
    return onPopupLayer<T>();
  }

  static std::shared_ptr<AlertStudyItem> chooser() {
    return std::dynamic_pointer_cast<AlertStudyItem>(nav()->alert());
  }
  static std::shared_ptr<AlertStudyResultItem> result() {
    return std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert());
  }

  // The study state as the chooser leaves it for a course, the result popup open and given the
  // reply (as the protocol routes it once no story is pending).
  std::shared_ptr<AlertStudyResultItem> attempt(int course, const Json& body,
                                                int cmd = Command::STUDY_KEY) {
    const auto& study = role()->study();
    if (!result()) {
      study->setId(course);
      study->setType(course / 100);
      study->setGfId(1);
      Navigator::flow(Navigator::GAME_STUDY);
      Navigator::flow(Navigator::GAME_STUDY_RESULT);
    }
    reply(cmd, body);
    return result();
  }
  // Frames until the presentation has ended (at most ten seconds of it).
  void present() {
    for (int i = 0; i < 625 && result() && result()->presenting(); ++i) run(16);
  }
};

}  // namespace velisse_test
