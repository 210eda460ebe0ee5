// One frame of the whole main screen on a 600 x 960 offscreen OpenGL stage: the scene, the top
// bar, a function menu of two pages and four countdowns running (the contest and three special
// jobs), stepped through the frame pump and the tweens and drawn whole (changed or not); against
// the same display tree drawn with its pump entries and observers detached, in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/MainScreen.h"
#include "vorn/utils/ThreadManager.h"

namespace data = cc::vyx::velisse::data;
namespace ui = cc::vyx::velisse::ui;

namespace {

using benchsupport::mainScreen;
using benchsupport::MainScreenStage;

MainScreenStage& scene() {
  static MainScreenStage s;
  return s;
}

void report(benchmark::State& state, const ui::MainUI& screen) {
  state.counters["buttons"] = static_cast<double>(screen.menu()->buttons().size());
  state.counters["pages"] = screen.menu()->slider()->count();
  state.counters["countdowns"] = static_cast<double>(screen.rightColumn().size());
  state.counters["pumped"] = static_cast<double>(vorn::utils::ThreadManager::size());
}

void BM_MainScreenLive(benchmark::State& state) {
  MainScreenStage& s = scene();
  auto screen = mainScreen(s);
  report(state, *screen);
  for (auto _ : state) s.frame(16, true);
  screen->remove();
}
BENCHMARK(BM_MainScreenLive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_MainScreenDetached(benchmark::State& state) {
  MainScreenStage& s = scene();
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
  for (auto _ : state) s.frame(16, true);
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
