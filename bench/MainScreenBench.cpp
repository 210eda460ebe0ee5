// One frame of the whole main screen on a 600 x 960 offscreen OpenGL stage: the scene, the top
// bar, a function menu of two pages and four countdowns running (the contest and three special
// jobs), stepped through the frame pump and the tweens and drawn; against the same display tree
// drawn with its pump entries and observers detached, in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/utils/ThreadManager.h"

using namespace platform;
namespace data = cc::vyx::velisse::data;
namespace ui = cc::vyx::velisse::ui;
using json = nlohmann::json;

namespace {

// Levels up to 4 open ten entries of the shipped menu: two pages of five.
constexpr int kLevel = 4;

using benchsupport::Root;

void shippedTable(const std::string& name, const std::string& relative) {
  auto bytes = Files::read(Files::Folder::Application, "assets/data/" + relative);
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(bytes ? std::string(bytes->begin(), bytes->end()) : std::string(), true);
  vorn::data::DataManager::add(name, config);
}

struct Scene {
  StagePtr stage;
  std::shared_ptr<Root> root;
  ManualClock clock{1000};
  void (*finish)() = nullptr;

  Scene() {
    shippedTable("fun_key", "fun_key.txs");
    shippedTable("sys_job", "zh-CN/sys_job.txs");
    shippedTable("sys_role", "zh-CN/sys_role.txs");
    cc::vyx::velisse::Common::setSound(false);
    StageOptions o;
    o.width = 600;
    o.height = 960;
    o.attachToLoop = false;
    stage = Stage::create(o);
    root = std::make_shared<Root>();
    stage->addChild(root);
    finish = benchsupport::glFinishFunction();
  }
  void frame() {
    clock.advance(16);
    MainLoop::instance().runFrame();
    stage->draw();
    if (finish) finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// A fresh role with the contest an hour away and three special jobs running, then the screen,
// left to load its pictures.
std::shared_ptr<ui::MainUI> mainScreen(Scene& s) {
  auto user = data::UserData::getInstance();
  user->reset();
  const auto& role = user->role();
  role->fun()->setKey(kLevel);
  role->job()->parse(json::parse(R"({"job_level":[
      {"type":6,"list":"601","left_time":3600000},
      {"type":7,"list":[{"id":701,"time":86400000},{"id":702,"time":7200000},
                        {"id":701,"time":600000}]}]})"));
  role->ap()->parse(json{{"ap", {{{"type", 1}, {"value", 20}, {"max_value", 50}, {"ap_cd", 0}}}}});
  auto screen = ui::UI::create<ui::MainUI>(s.root->application());
  for (int i = 0; i < 60; ++i) s.frame();
  return screen;
}

void report(benchmark::State& state, const ui::MainUI& screen) {
  state.counters["buttons"] = static_cast<double>(screen.menu()->buttons().size());
  state.counters["pages"] = screen.menu()->slider()->count();
  state.counters["countdowns"] = static_cast<double>(screen.rightColumn().size());
  state.counters["pumped"] = static_cast<double>(vorn::utils::ThreadManager::size());
}

void BM_MainScreenLive(benchmark::State& state) {
  Scene& s = scene();
  auto screen = mainScreen(s);
  report(state, *screen);
  for (auto _ : state) s.frame();
  screen->remove();
}
BENCHMARK(BM_MainScreenLive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_MainScreenDetached(benchmark::State& state) {
  Scene& s = scene();
  auto screen = mainScreen(s);
  // The same tree, nothing stepping it: the countdowns leave the pump, the bar and the menu stop
  // observing.
  for (const auto& button : screen->rightColumn())
    vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(button));
  vorn::utils::ThreadManager::remove(screen->top()->countdown());
  const auto& role = data::UserData::getInstance()->role();
  role->remove(screen->top());
  role->fun()->remove(screen->menu());
  report(state, *screen);
  for (auto _ : state) s.frame();
  screen->remove();
}
BENCHMARK(BM_MainScreenDetached)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
