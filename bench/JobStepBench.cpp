// One won step of a job played to its end on a 600 x 960 offscreen OpenGL stage, every frame
// drawn: the step's popup books the reply and plays its sequence (three cost chips, cash, gold
// and energy, flying to the top bar; the win movie; the stamp's and the streak badge's zooms;
// the progress and assessment bars). Against the same objects (the popup's own stamp, badge,
// bars and movie, the same chip pictures) moved through the same timings by plain platform
// tweens, in the same run. The figure is the CPU time per frame ("per_frame"): the sequence's
// frames are as many as the tweens' (each child's time is fixed), so the popup should cost at
// most 1.25 times the plain tweens per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "support/MainScreen.h"
#include "vorn/utils/ThreadManager.h"

namespace data = cc::vyx::velisse::data;
namespace item = cc::vyx::velisse::item;
using cc::vyx::velisse::Common;
using json = nlohmann::json;

namespace {

using benchsupport::MainScreenStage;

constexpr int kJob = 101;
// Two of three steps done, 40 % assessed, a streak of two: both bars move, the badge shows.
constexpr int kSteps = 2;
constexpr int kMaxSteps = 3;
constexpr int kRate = 4000;
constexpr int kStreak = 2;
const char* const kChipIcons[] = {"ui/icon/c_1.png", "ui/icon/c_2.png", "ui/icon/ap_1.png"};
constexpr double kChipX[] = {20, 220, 420};

// A table of the one job the step plays: its name, its movies and a cost in cash, gold and
// energy (three chips); no scene, no stories.
void jobTable() {
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(
      "jobs\n"
      "id\tname\ttype\tscene\taction_id\tneed_cash\tneed_gold\tneed_ap\tchange_result\n"
      "101\t便利店收银\t1\t0\twork1\t20\t5\t1:2\t1:2:30\n",
      true);
  vorn::data::DataManager::remove("sys_job");
  vorn::data::DataManager::add("sys_job", config);
}

struct StepStage {
  MainScreenStage s;
  StepStage() { jobTable(); }
};

StepStage& scene() {
  static StepStage b;
  return b;
}

void freshRole() {
  auto user = data::UserData::getInstance();
  user->reset();
  const auto& role = user->role();
  role->girls()->parse(json::parse(R"([{"gf_id":1}])"));
  role->bag()->currency()->cash()->setValue(1000);
  role->bag()->currency()->gold()->setValue(100);
  role->job()->parse(json{{"cur_job_id", kJob}, {"pos", 1}, {"gf_id", 1}, {"finish_rate", 2000}});
}

platform::Value stepReply() {
  return platform::Value(std::make_shared<platform::JsonObject>(json{{"cur_job_id", kJob},
                                                                     {"is_win", true},
                                                                     {"win_count", kStreak},
                                                                     {"steps", kSteps},
                                                                     {"max_steps", kMaxSteps},
                                                                     {"finish_rate", kRate},
                                                                     {"state", 0}}));
}

// The popup on the popup layer, its pictures and movies in.
std::shared_ptr<item::AlertWorkingItem> openSteps(MainScreenStage& s) {
  freshRole();
  auto popup = std::make_shared<item::AlertWorkingItem>();
  popup->setX(25);
  popup->setY(120);
  s.root->popupLayer()->addChild(popup);
  for (int i = 0; i < 30; ++i) s.frame(16, true);
  return popup;
}

void perFrame(benchmark::State& state, int frames) {
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_JobStep(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto popup = openSteps(s);
    state.ResumeTiming();
    popup->readDatas(cc::vyx::velisse::Command::WORK_KEY, stepReply());
    while (popup->presenting()) {
      s.frame(16, true);
      ++frames;
    }
    state.PauseTiming();
    popup->remove();
    state.ResumeTiming();
  }
  perFrame(state, frames);
}
BENCHMARK(BM_JobStep)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same run by plain tweens: each object's moves started with their delays at once.
struct PlainStep {
  std::shared_ptr<platform::Sprite> chips = std::make_shared<platform::Sprite>();
  int pending = 0;

  void to(const platform::DisplayObjectPtr& o, double at, double seconds,
          std::vector<std::pair<std::string, double>> properties) {
    ++pending;
    platform::TweenVars v;
    v.delay = at;
    v.properties = std::move(properties);
    v.onComplete = [this] { --pending; };
    platform::Tweener::to(o, seconds, std::move(v));
  }
  void zoom(const platform::DisplayObjectPtr& o, double at) {
    o->setAlpha(0);
    o->setScaleX(2);
    o->setScaleY(2);
    to(o, at, 0.2, {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}});
  }

  PlainStep(MainScreenStage& s, item::AlertWorkingItem& popup) {
    s.root->popupLayer()->addChild(chips);
    double x0 = (600 - 640) / 2;
    for (int i = 0; i < 3; ++i) {
      auto chip = std::make_shared<platform::Sprite>();
      chip->addChild(std::make_shared<platform::Bitmap>(benchsupport::decodeAsset(kChipIcons[i])));
      chip->setX(x0 + kChipX[i]);
      chip->setY(85);
      chip->setAlpha(0);
      chips->addChild(chip);
      double at = 0.1 + 0.2 * i;
      to(chip, at, 0.2, {{"alpha", 1}, {"y", 85}});
      to(chip, at + 0.5, 0.2, {{"alpha", 0}, {"y", 55}});
    }
    // The win movie, as the step switches it.
    popup.movie()->setSource(item::MovieItem::Source(cc::vyx::velisse::utils::AssetFile(
        Common::getPath(Common::getCellPath("ui/cg/", "work1_w", ".dbs")))));
    // Chips end at 1.2 s; the outcome's wait, the two zooms; the bars.
    zoom(popup.stamp(), 1.7);
    popup.badge()->setValue(kStreak);
    popup.badge()->setVisible(true);
    zoom(popup.badge(), 1.9);
    popup.progressBar()->setPercent(33);
    to(popup.plusOne(), 2.4, 0.3, {{"alpha", 1}});
    to(popup.progressBar(), 2.7, 0.33, {{"percent", 66}});
    to(popup.changeText(), 3.03, 0.3, {{"alpha", 1}});
    to(popup.assessmentBar(), 3.33, 0.2, {{"percent", 40}});
  }
  void end(MainScreenStage& s) { s.root->popupLayer()->removeChild(chips); }
};

void BM_JobStepPlainTweens(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto popup = openSteps(s);
    state.ResumeTiming();
    PlainStep run(s, *popup);
    while (run.pending > 0) {
      s.frame(16, true);
      ++frames;
    }
    state.PauseTiming();
    run.end(s);
    popup->remove();
    state.ResumeTiming();
  }
  perFrame(state, frames);
}
BENCHMARK(BM_JobStepPlainTweens)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
