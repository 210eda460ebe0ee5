// The game's memory over a session, in the whole game against the local test server on a
// 600 x 960 offscreen OpenGL stage, headless: the resident set (RSS) at the first main screen,
// then every screen the main screen leads to (the navigator's table enumerates them) opened to
// its replies and closed again, 50 times each. One row a screen: the RSS it grew by from its
// first closing to its last (goal: under 10 MB), and at the end the session's row: the peak RSS
// over the whole run against the RSS at the first main screen (goal: at most 1.3 times), with
// what the game holds at both points:
//   pictures_mb: decoded pictures of the asset cache; files_mb: files it keeps whole (pictures
//     that widgets decode for themselves, movies before they are decoded);
//   movies_mb: the decoded pictures of every movie loaded; glyphs_mb: the drawn glyphs the
//     fonts keep; textures_mb: the renderer's textures.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieLoader.h"
#include "platform/display/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "support/GameSession.h"

namespace {

using benchsupport::GameSession;
using benchsupport::peakRssMb;
using benchsupport::rssMb;

constexpr int kCycles = 50;
constexpr double kMb = 1024.0 * 1024.0;

std::unique_ptr<GameSession>& held() {
  static std::unique_ptr<GameSession> s;
  return s;
}

GameSession& session() {
  if (!held()) held() = std::make_unique<GameSession>();
  return *held();
}

// What the allocator has handed out and not had back, every arena and mapped chunk.
double heapInUseMb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kMb;
}

struct Holding {
  double rss = 0;
  double heap = 0;
  double pictures = 0;
  double files = 0;
  double movies = 0;
  double glyphs = 0;
  double textures = 0;

  static Holding now(GameSession& s) {
    Holding h;
    h.rss = rssMb();
    h.heap = heapInUseMb();
    auto cache = cc::vyx::velisse::utils::Assets::held();
    h.pictures = static_cast<double>(cache.pictureBytes) / kMb;
    h.files = static_cast<double>(cache.fileBytes) / kMb;
    h.movies = static_cast<double>(platform::MovieLoader::pictureBytesAlive()) / kMb;
    h.glyphs = static_cast<double>(platform::FontLibrary::instance().glyphBytes()) / kMb;
    if (auto* renderer = s.stage()->renderer())
      h.textures = static_cast<double>(renderer->textureBytes()) / kMb;
    return h;
  }
  void into(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "rss_mb"] = rss;
    state.counters[prefix + "heap_mb"] = heap;
    state.counters[prefix + "pictures_mb"] = pictures;
    state.counters[prefix + "files_mb"] = files;
    state.counters[prefix + "movies_mb"] = movies;
    state.counters[prefix + "glyphs_mb"] = glyphs;
    state.counters[prefix + "textures_mb"] = textures;
  }
};

// At the first main screen, taken once the session is up.
Holding atMain;
// The largest sample taken after a screen opened, with what was held then.
Holding largest;

std::size_t countObjects(const platform::DisplayObject& o) {
  std::size_t n = 1;
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i)) n += countObjects(*child);
  return n;
}

double trimmedRssMb() {
  malloc_trim(0);
  return rssMb();
}

void sample(GameSession& s) {
  Holding h = Holding::now(s);
  if (h.rss > largest.rss) largest = h;
}

void BM_FirstMainScreen(benchmark::State& state) {
  GameSession& s = session();
  if (!s.ready()) {
    state.SkipWithError(s.why().c_str());
    return;
  }
  for (auto _ : state) s.frames(30);
  atMain = Holding::now(s);
  atMain.into(state, "");
  state.counters["start_screen_rss_mb"] = s.firstScreenRss();
  state.counters["peak_so_far_mb"] = peakRssMb();
}

void BM_OpenedAndClosed(benchmark::State& state, const GameSession::Screen& screen) {
  GameSession& s = session();
  if (!s.ready()) {
    state.SkipWithError(s.why().c_str());
    return;
  }
  double first = 0, last = 0, most = 0, trimmedFirst = 0, heapFirst = 0;
  int leftAlive = 0;
  for (auto _ : state) {
    for (int i = 0; i <= kCycles; ++i) {
      // The first opening settles as a player would see it; the others as a quick player's.
      if (std::string why = s.open(screen, i == 0 ? 60 : 3); !why.empty()) {
        s.close();
        state.SkipWithError(why.c_str());
        return;
      }
      sample(s);
      most = std::max(most, rssMb());
      std::weak_ptr<platform::DisplayObject> opened = s.shownObject(screen);
      if (!s.close()) {
        state.SkipWithError("the main screen did not come back");
        return;
      }
      s.frames(2);
      if (!opened.expired()) ++leftAlive;
      if (i == 0) {
        first = rssMb();
        trimmedFirst = trimmedRssMb();
        heapFirst = heapInUseMb();
      }
    }
    s.frames(30);
    last = rssMb();
  }
  state.counters["rss_after_first_mb"] = first;
  state.counters["anon_mb"] = benchsupport::statusMb("RssAnon");
  state.counters["file_mb"] = benchsupport::statusMb("RssFile");
  state.counters["grown_mb"] = last - first;
  // The same with the allocator's free pages handed back, which tells memory still in use from
  // memory the allocator keeps for later.
  state.counters["grown_trimmed_mb"] = trimmedRssMb() - trimmedFirst;
  state.counters["open_rss_mb"] = most;
  state.counters["heap_grown_mb"] = heapInUseMb() - heapFirst;
  // What stands on the stage once the screen closed for the last time.
  state.counters["stage_objects"] = static_cast<double>(countObjects(*s.stage()));
  state.counters["popup_layer"] = static_cast<double>(GameSession::popupLayerSize());
  // Closings after which the screen's object was still alive (held by something).
  state.counters["left_alive"] = leftAlive;
}

void BM_Session(benchmark::State& state) {
  GameSession& s = session();
  if (!s.ready()) {
    state.SkipWithError(s.why().c_str());
    return;
  }
  for (auto _ : state) s.frames(30);
  double peak = peakRssMb();
  state.counters["peak_rss_mb"] = peak;
  state.counters["main_rss_mb"] = atMain.rss;
  state.counters["peak_of_main"] = atMain.rss > 0 ? peak / atMain.rss : 0;
  largest.into(state, "largest_");
  Holding::now(s).into(state, "end_");
}

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  // The game registers its screen classes as it starts: the session comes first.
  if (!session().ready()) std::fprintf(stderr, "no game session: %s\n", session().why().c_str());
  benchmark::RegisterBenchmark("BM_FirstMainScreen", BM_FirstMainScreen)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  for (const auto& screen : GameSession::screens())
    benchmark::RegisterBenchmark(
        ("BM_OpenedAndClosed/" + screen.label).c_str(),
        [screen](benchmark::State& state) { BM_OpenedAndClosed(state, screen); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Session", BM_Session)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  held().reset();
  // Background jobs end before the statics they may use are destroyed.
  platform::WorkerPool::instance().close();
  return 0;
}
