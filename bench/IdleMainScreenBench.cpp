// The main screen left alone, as a player who looks at it: the process's CPU time (the
// renderer's own threads included) for each second of frames at 30 frames a second, real time,
// on a 600 x 960 offscreen OpenGL stage. The stage draws only the frames in which something
// changed (here the countdowns, once a second); against the same screen with every frame drawn
// whole, in the same run. The goal: at most a tenth of it.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "support/MainScreen.h"

namespace {

using benchsupport::MainScreenStage;

constexpr int kFramesPerSecond = 30;

MainScreenStage& scene() {
  static MainScreenStage s;
  return s;
}

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU milliseconds per second of the screen drawn every frame, once measured.
double everyFrameCpuMs = 0;

// One second of frames, paced as the main loop paces them.
void oneSecond(MainScreenStage& s, bool whole) {
  using namespace std::chrono;
  auto start = steady_clock::now();
  const auto period = duration<double, std::milli>(1000.0 / kFramesPerSecond);
  for (int i = 1; i <= kFramesPerSecond; ++i) {
    s.frame(1000.0 / kFramesPerSecond, whole);
    std::this_thread::sleep_until(start + duration_cast<steady_clock::duration>(period * i));
  }
}

void idleSeconds(benchmark::State& state, bool whole) {
  MainScreenStage& s = scene();
  auto screen = benchsupport::mainScreen(s);
  oneSecond(s, whole);  // whatever was still settling
  std::uint64_t drawn = s.stage->framesDrawn();
  double cpu = processCpuMs();
  for (auto _ : state) oneSecond(s, whole);
  double perSecond = (processCpuMs() - cpu) / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_s"] = perSecond;
  state.counters["drawn_per_s"] =
      static_cast<double>(s.stage->framesDrawn() - drawn) / static_cast<double>(state.iterations());
  if (whole)
    everyFrameCpuMs = perSecond;
  else if (everyFrameCpuMs > 0)
    state.counters["of_every_frame"] = perSecond / everyFrameCpuMs;
  screen->remove();
}

void BM_MainScreenEveryFrameDrawn(benchmark::State& state) {
  idleSeconds(state, true);
}
BENCHMARK(BM_MainScreenEveryFrameDrawn)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_MainScreenIdle(benchmark::State& state) {
  idleSeconds(state, false);
}
BENCHMARK(BM_MainScreenIdle)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
