#pragma once

// What the popup benchmarks share: tables of their own, an offscreen stage stepped and drawn
// whole frame by frame, and the CPU per frame of a run against that of its detached twin in the
// same program, the two registered and run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "cc/vyx/velisse/Navigator.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/AppMode.h"

namespace benchsupport {

// A table of the shipped tables' layout (a comment row, the column names, tab-separated rows)
// from `text`, under `name`.
inline void textTable(const std::string& name, const std::string& text) {
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  vorn::data::DataManager::add(name, config);
}

// The process's CPU time so far in milliseconds, the renderer's threads included.
inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A 640 x 960 offscreen stage that the main loop does not draw by itself, a bare root on it and
// the clock the framework runs on.
struct OffscreenStage {
  platform::StagePtr stage;
  std::shared_ptr<Root> root;
  platform::ManualClock clock{1000};
  void (*finish)() = nullptr;
  // How far the clock moves each frame.
  double frameMs = 33;

  explicit OffscreenStage(std::uint32_t rootMode = vorn::display::AppMode::FULL_SCREEN |
                                                   vorn::display::AppMode::MODE_NOSCALE) {
    platform::StageOptions o;
    o.width = 640;
    o.height = 960;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    root = std::make_shared<Root>(rootMode);
    stage->addChild(root);
    finish = glFinishFunction();
  }
  // The navigator's screens and popups go on the root's layers.
  void hostNavigator() const {
    cc::vyx::velisse::Navigator::setMain(root->application());
    cc::vyx::velisse::Navigator::setPopup(root->popupLayer());
  }
  // The whole stage drawn, and waited for.
  void draw() {
    stage->invalidate();
    stage->draw();
    if (finish) finish();
  }
  // One frame `frameMs` after the last: the loop's phases (frame pump, tweens), then the draw.
  void frame() {
    clock.advance(frameMs);
    platform::MainLoop::instance().runFrame();
    draw();
  }
};

// The process's CPU per frame of a run ("cpu_ms_per_frame") and, for the run measured against
// the baseline (the same tree detached from the frame pump, run first in the same program), its
// share of the baseline's per frame, under the counter the benchmark names.
class DetachedBaseline {
 public:
  explicit DetachedBaseline(std::string ratioCounter) : ratioCounter_(std::move(ratioCounter)) {}

  // Runs the benchmark's iterations, each through `iteration`, which steps its frames and
  // returns how many; the per-frame figure counts the last iteration's frames. Returns them.
  template <class Iteration>
  int measure(benchmark::State& state, bool baseline, Iteration&& iteration) {
    int frames = 0;
    double cpu = processCpuMs();
    for (auto _ : state) frames = iteration();
    double perFrame = (processCpuMs() - cpu) / static_cast<double>(state.iterations()) / frames;
    state.counters["cpu_ms_per_frame"] = perFrame;
    if (baseline)
      baselineMsPerFrame_ = perFrame;
    else if (baselineMsPerFrame_ > 0)
      state.counters[ratioCounter_] = perFrame / baselineMsPerFrame_;
    return frames;
  }

 private:
  std::string ratioCounter_;
  double baselineMsPerFrame_ = 0;
};

// The baseline run and the run measured against it, registered in that order (the measured run
// needs the baseline's figure): `run(state, false)`, then `run(state, true)`, three iterations
// each, timed in the process's CPU, in milliseconds.
inline void registerAgainstBaseline(const char* baselineName, const char* measuredName,
                                    void (*run)(benchmark::State&, bool)) {
  for (bool measured : {false, true})
    benchmark::RegisterBenchmark(measured ? measuredName : baselineName, run, measured)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

// A benchmark program's run: on the offscreen video driver unless another is set.
inline int runBenchmarks(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
