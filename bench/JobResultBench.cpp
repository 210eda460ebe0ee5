// The job result's rows on a 640 x 960 offscreen OpenGL stage over the shipped tables and
// pictures: the assessment counting up, five stars, the placing and its figure, five currency
// rows, an experience bar over two levels and six item cells, from the popup's placing to the end
// of its rows (no star story, no news), each frame through the main loop and drawn whole. The
// process's CPU time per frame, the renderer's threads included, against the same pictures and
// texts moved by plain platform tweens on the same timings (the popup's sequence detached), in
// the same run. Per frame, not in total: the sequence's steps cost whole frames by design, so
// the frame counts of both runs are reported. The goal: at most 1.25 times it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"
#include "platform/tween/Tweener.h"
#include "support/MainScreen.h"
#include "support/OffscreenFrames.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertWorkResultItem;
using nlohmann::json;

constexpr int kJob = 201;
constexpr int kMaxFrames = 2000;

// The shipped tables, but a job of the second line without stories: the rows only.
void tables() {
  for (const char* name :
       {"ui", "sys_role", "sys_job_rank", "sys_goods", "sys_equip", "sys_material", "sys_npc"})
    benchsupport::shippedTable(name, std::string("zh-CN/") + name + ".txs");
  benchsupport::textTable("sys_job", "comment\nid\tname\ttype\ticon_id\n" + std::to_string(kJob) +
                                         "\t饮料广告\t2\tjob_201\n");
}

json lastStep() {
  json goods = json::array();
  for (int i = 0; i < 6; ++i)
    goods.push_back(
        {{"index", std::to_string(90 + i)}, {"team", 2}, {"id", 2001 + i % 4}, {"count", 1 + i}});
  json currencies = json::array();
  for (int type = 1; type <= 5; ++type) currencies.push_back({{"type", type}, {"value", 300}});
  return {{"id", kJob},
          {"cur_job_id", kJob},
          {"gf_id", 1},
          {"steps", 5},
          {"max_steps", 5},
          {"finish_rate", 9600},
          {"star", 5},
          {"state", 1},
          {"new_rank", {{"rank", 3}, {"score", 4200}}},
          {"reward",
           {{"currency", currencies},
            {"goods", goods},
            {"gf_ability_exp",
             {{{"type", 3},
               {"level", 4},
               {"org_level", 4},
               {"exp", 30},
               {"next_exp", 100},
               {"add_exp", 250}}}}}}};
}

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties, double delayMs,
                         std::function<void()> done = {}) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  out.delay = delayMs / 1000;
  out.onComplete = std::move(done);
  return out;
}

struct Scene : benchsupport::OffscreenStage {
  std::shared_ptr<AlertWorkResultItem> popup;

  Scene() {
    tables();
    cc::vyx::velisse::Common::setSound(false);
    hostNavigator();
  }
  // The girl at charm 2 (40 %) and the job ended, as the steps leave them; a new result placed.
  void place() {
    if (popup) popup->remove();
    const auto& role = cc::vyx::velisse::data::UserData::getInstance()->role();
    role->girls()->parse(json::parse(
        R"([{"gf_id":1,"gf_name":"A","ability":[{"type":3,"level":2,"org_level":2,"exp":40,"next_exp":100}]}])"));
    role->job()->initialize();
    role->job()->parse(lastStep());
    popup = std::make_shared<AlertWorkResultItem>();
    Navigator::pop(popup, true, "center");
  }
  // The popup's pictures and texts, its sequence detached, moved by plain tweens on the same
  // timings as its rows.
  void plainTweens() {
    if (const auto& queue = popup->queue()) queue->dispose();
    popup->setQueue(nullptr);
    vorn::utils::ThreadManager::remove(popup);
    double at = 0;
    auto fade = [&at](const platform::DisplayObjectPtr& o, double ms) {
      o->setVisible(true);
      o->setAlpha(0);
      platform::Tweener::to(o, ms / 1000, vars({{"alpha", 1}}, at));
      at += ms;
    };
    const auto& rows = popup->rows();
    fade(rows[0], 200);
    auto number = popup->assessmentNumber();
    platform::Tweener::to(number, 0.3, vars({{"value", 96}}, at));
    at += 500;
    fade(popup->starLabel(), 200);
    for (const auto& star : popup->stars()) {
      star->setVisible(true);
      star->setAlpha(0);
      star->setScaleX(2);
      star->setScaleY(2);
      platform::Tweener::to(star, 0.1, vars({{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}}, at));
      at += 100;
    }
    fade(rows[1], 200);
    fade(rows[2], 200);
    for (std::size_t i = 0; i < popup->rewardRows().size(); ++i) {
      fade(rows[3 + i], 200);
      at += 300;
      auto chip = popup->rewardRows()[i];
      platform::Tweener::to(chip, 0.1, vars({{"scaleX", 1.2}, {"scaleY", 1.2}}, at));
      at += 100;
      platform::Tweener::to(
          chip, 0.1, vars({{"scaleX", 1}, {"scaleY", 1}}, at, [chip] { chip->setValue("300"); }));
      at += 100;
    }
    fade(rows.back(), 300);
    at += 300;
    auto bar = popup->expBar();
    platform::Tweener::to(bar, 0.3, vars({{"percent", 100}}, at));
    at += 300;
    platform::Tweener::to(bar, 0.5, vars({{"percent", 100}}, at));
    at += 500;
    platform::Tweener::to(bar, 0.15, vars({{"percent", 30}}, at));
    at += 150;
    popup->itemList()->setVisible(true);
    for (const auto& cell : popup->cells()) fade(cell, 300);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

benchsupport::DetachedBaseline perFrame("of_plain");

void frames(benchmark::State& state, bool presenting) {
  Scene& s = scene();
  auto running = [&] {
    return presenting ? s.popup->presenting() : platform::Tweener::count() > 0;
  };
  int frames = perFrame.measure(state, !presenting, [&] {
    s.place();
    if (!presenting) s.plainTweens();
    int n = 0;
    for (; n < kMaxFrames && running(); ++n) s.frame();
    return n;
  });
  state.counters["frames"] = frames;
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::registerAgainstBaseline("BM_JobResultPlainTweens", "BM_JobResultRows", frames);
  return benchsupport::runBenchmarks(argc, argv);
}
