// Every screen the main screen leads to (the navigator's table enumerates them: a screen joins
// this table once its class is registered), in the whole game against the local test server on
// a 600 x 960 offscreen OpenGL stage: the process's CPU time per frame (the renderer's threads
// included), each frame through the main loop (frame pump, timers, replies, frame listeners,
// tweens) and then drawn whole; against the same tree drawn whole right after it without the
// loop, so detached from the pump and the observers, frame by frame in the same run. One row a
// screen, the main screen first:
//   rest_ms / rest_detached_ms / rest_x: the screen standing, its replies in and its entrance
//     over (what it plays by itself, a movie or a countdown, goes on);
//   anim_ms / anim_detached_ms / anim_x: the first two seconds after its replies came, opened
//     afresh (its entrance: lists built and gliding in, typing, sweeps, movies starting).
// The goal: at most 1.25 times on every screen, at rest and animating.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/WorkerPool.h"
#include "support/GameSession.h"

namespace {

using benchsupport::GameSession;
using benchsupport::processCpuMs;

constexpr int kRestFrames = 150;
constexpr int kAnimFrames = 60;
constexpr int kOpenings = 3;
// Frames after the replies before the entrance is measured: the first drawing of what the
// replies built uploads its pictures once.
constexpr int kWarmFrames = 2;

std::unique_ptr<GameSession>& held() {
  static std::unique_ptr<GameSession> s;
  return s;
}

GameSession& session() {
  if (!held()) held() = std::make_unique<GameSession>();
  return *held();
}

struct Split {
  double attached = 0;
  double detached = 0;
  void frames(GameSession& s, int count) {
    for (int i = 0; i < count; ++i) {
      double a = processCpuMs();
      s.frame();
      double b = processCpuMs();
      s.draw();
      double c = processCpuMs();
      attached += b - a;
      detached += c - b;
    }
  }
};

void report(benchmark::State& state, const Split& rest, int restFrames, const Split& anim,
            int animFrames) {
  state.counters["rest_ms"] = rest.attached / restFrames;
  state.counters["rest_detached_ms"] = rest.detached / restFrames;
  state.counters["rest_x"] = rest.detached > 0 ? rest.attached / rest.detached : 0;
  if (animFrames > 0) {
    state.counters["anim_ms"] = anim.attached / animFrames;
    state.counters["anim_detached_ms"] = anim.detached / animFrames;
    state.counters["anim_x"] = anim.detached > 0 ? anim.attached / anim.detached : 0;
  }
}

void BM_MainScreen(benchmark::State& state) {
  GameSession& s = session();
  if (!s.ready()) {
    state.SkipWithError(s.why().c_str());
    return;
  }
  Split rest;
  for (auto _ : state) rest.frames(s, kRestFrames);
  report(state, rest, kRestFrames * static_cast<int>(state.iterations()), Split{}, 0);
}

void screenFrames(benchmark::State& state, const GameSession::Screen& screen) {
  GameSession& s = session();
  if (!s.ready()) {
    state.SkipWithError(s.why().c_str());
    return;
  }
  Split rest, anim;
  int restFrames = 0, animFrames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOpenings; ++i) {
      if (std::string why = s.open(screen, 0); !why.empty()) {
        s.close();
        state.SkipWithError(why.c_str());
        return;
      }
      s.frames(kWarmFrames);
      anim.frames(s, kAnimFrames);
      animFrames += kAnimFrames;
      if (i + 1 < kOpenings) s.close();
    }
    s.frames(60);
    rest.frames(s, kRestFrames);
    restFrames += kRestFrames;
    s.close();
  }
  report(state, rest, restFrames, anim, animFrames);
}

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  // The game registers its screen classes as it starts: the session comes first.
  if (!session().ready()) std::fprintf(stderr, "no game session: %s\n", session().why().c_str());
  benchmark::RegisterBenchmark("BM_MainScreen", BM_MainScreen)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  for (const auto& screen : GameSession::screens())
    benchmark::RegisterBenchmark(("BM_Screen/" + screen.label).c_str(),
                                 [screen](benchmark::State& state) { screenFrames(state, screen); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  held().reset();
  // Background jobs end before the statics they may use are destroyed.
  platform::WorkerPool::instance().close();
  return 0;
}
