// The study result popup presenting on a 640 x 960 offscreen OpenGL stage over the shipped
// tables and pictures: an attempt with a full price (cash, gold, crystal, energy, experience,
// goods), the won movie under its stamp and the streak badge, the ability bar sweeping two levels
// and the course bar one, and the goods chips; each frame through the main loop (frame pump,
// tweens) and drawn whole, a new attempt begun whenever one ends. The process's CPU time per
// frame, the renderer's threads included, against the same tree drawn alike with its queue and
// frame-pump entry detached, in the same run. Per frame, not in total: the queue's steps cost
// whole frames by design. The goal: at most 1.25 times it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "platform/core/JsonObject.h"
#include "platform/tween/Tweener.h"
#include "support/MainScreen.h"
#include "support/OffscreenFrames.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertStudyResultItem;
using nlohmann::json;

constexpr int kFrames = 300;
constexpr int kCourse = 101;

// The shipped course rows but for course 101, whose price is every kind at once.
void tables() {
  for (const char* name : {"ui", "sys_role", "sys_study_up", "sys_goods", "sys_story"})
    benchsupport::shippedTable(name, std::string("zh-CN/") + name + ".txs");
  benchsupport::textTable(
      "sys_study",
      "comment\nid\tneed_cash\tneed_gold\tneed_crystal\tneed_ap\tneed_exp\tneed_goods\tscene\t"
      "action_id\twin3_plot\n" +
          std::to_string(kCourse) + "\t100\t5\t3\t1:2\t1:10\t2:2001:1\tcj26\tstudy1\t0\n");
}

json reply() {
  return {{"id", kCourse},
          {"is_win", true},
          {"type", 1},
          {"win_count", 4},
          {"reward",
           {{"currency", {{{"type", 1}, {"value", 20}}}},
            {"goods",
             {{{"index", "90"}, {"team", 2}, {"id", 2001}, {"count", 1}},
              {{"index", "91"}, {"team", 2}, {"id", 2002}, {"count", 1}}}},
            {"gf_ability_exp",
             {{{"type", 1},
               {"level", 3},
               {"org_level", 3},
               {"exp", 40},
               {"next_exp", 100},
               {"add_exp", 150}}}},
            {"study_exp", 60},
            {"next_study_exp", 100},
            {"study_level", 1},
            {"add_study_exp", 50}}}};
}

struct Scene : benchsupport::OffscreenStage {
  std::shared_ptr<AlertStudyResultItem> popup;

  Scene() {
    tables();
    cc::vyx::velisse::Common::setSound(false);
    hostNavigator();
    resetRole();
    popup = std::make_shared<AlertStudyResultItem>();
    Navigator::pop(popup, true, "center");
    attempt();
  }
  // The girl, the line and the purse as before every attempt.
  static void resetRole() {
    const auto& role = cc::vyx::velisse::data::UserData::getInstance()->role();
    role->girls()->parse(json::parse(
        R"([{"gf_id":1,"gf_name":"A","ability":[{"type":1,"level":1,"org_level":1,"exp":50,"next_exp":100}]}])"));
    auto study = role->study();
    if (study->list().empty())
      study->parse(
          json::parse(R"({"study_level":[{"type":1,"level":1,"exp":10,"next_exp":100}]})"));
    const auto& line = study->list()[0];
    line->setValue(1);
    line->setExp(10);
    line->setId(kCourse);
    study->setId(kCourse);
    study->setType(1);
    study->setGfId(1);
    role->bag()->currency()->getCurrency(1)->setValue(100000);
  }
  void attempt() {
    resetRole();
    popup->readDatas(Command::STUDY_KEY,
                     platform::Value(std::make_shared<platform::JsonObject>(reply())));
  }
  // The same tree, left standing as it is mid-presentation: off the frame pump, no tween.
  void detach() {
    vorn::utils::ThreadManager::remove(popup);
    platform::Tweener::killAll();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

benchsupport::DetachedBaseline perFrame("of_detached");

void frames(benchmark::State& state, bool presenting) {
  Scene& s = scene();
  if (!presenting) {
    // Into the presentation, its movie and chips on show, then left standing.
    for (int i = 0; i < 40; ++i) s.frame();
    s.detach();
  } else {
    s.attempt();
  }
  int attempts = 0;
  perFrame.measure(state, !presenting, [&] {
    for (int i = 0; i < kFrames; ++i) {
      if (presenting && !s.popup->presenting()) {
        s.attempt();
        ++attempts;
      }
      s.frame();
    }
    return kFrames;
  });
  if (presenting) state.counters["attempts"] = attempts;
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::registerAgainstBaseline("BM_StudyResultDetached", "BM_StudyResultPresenting",
                                        frames);
  return benchsupport::runBenchmarks(argc, argv);
}
