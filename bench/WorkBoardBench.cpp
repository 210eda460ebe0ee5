// One frame of the open job board on a 600 x 960 offscreen OpenGL stage: four tabs, six cards of
// the first category and the refresh countdown counting, stepped through the frame pump and the
// tweens and drawn whole; left standing, and dragged by a finger through the stage's pointer.
// Against the same display tree with its pump entries and observers detached (the countdown off
// the pump and unbound, the list off the pump), standing, and moved by setting the content
// layer's y to the positions the drag gives. The live board should cost at most 1.25 times the
// detached one, standing and moving.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "support/MainScreen.h"
#include "vorn/utils/ThreadManager.h"

namespace data = cc::vyx::velisse::data;
namespace item = cc::vyx::velisse::item;

namespace {

using benchsupport::MainScreenStage;
using json = nlohmann::json;

// Where the board stands on the stage, and the finger's path over its list.
constexpr double kBoardX = 25;
constexpr double kBoardY = 5;
constexpr double kFingerX = kBoardX + item::AlertWorkItem::LIST_X + 175;
constexpr double kFingerTop = 250;
constexpr double kFingerBottom = 850;
constexpr double kFingerStep = 20;

struct BoardStage {
  MainScreenStage s;
  BoardStage() {
    benchsupport::shippedTable("sys_job_up", "zh-CN/sys_job_up.txs");
    benchsupport::shippedTable("ui", "zh-CN/ui.txs");
  }
};

BoardStage& scene() {
  static BoardStage b;
  return b;
}

// A fresh role with the four board categories, six jobs in the first, the free refresh an hour
// away; the board on the popup layer, left 120 frames to load its pictures.
std::shared_ptr<item::AlertWorkItem> openBoard(MainScreenStage& s) {
  auto user = data::UserData::getInstance();
  user->reset();
  const auto& role = user->role();
  role->job()->parse(json::parse(R"({"state":1,"job_refresh_time":3600000,"job_level":[
      {"type":1,"level":1,"exp":30,"next_exp":100,"list":"101,102,103,201,202,203"},
      {"type":2,"level":1,"exp":0,"next_exp":100,"list":"201,202"},
      {"type":3,"level":2,"exp":50,"next_exp":200,"list":"301,302"},
      {"type":5,"level":1,"exp":0,"next_exp":100,"list":"501,502"}]})"));
  role->girls()->parse(json::parse(R"([{"gf_id":1,"ability":"1:3,2:2,3:2,5:1"}])"));
  auto board = std::make_shared<item::AlertWorkItem>();
  board->setX(kBoardX);
  board->setY(kBoardY);
  s.root->popupLayer()->addChild(board);
  for (int i = 0; i < 120; ++i) s.frame(16, true);
  return board;
}

void report(benchmark::State& state, const item::AlertWorkItem& board) {
  state.counters["tabs"] = static_cast<double>(board.tabs().size());
  state.counters["cards"] = static_cast<double>(board.cards().size());
  state.counters["pumped"] = static_cast<double>(vorn::utils::ThreadManager::size());
}

// The list off the pump and the countdown off the pump and no longer observing its timer.
void detach(item::AlertWorkItem& board) {
  vorn::utils::ThreadManager::remove(board.list());
  vorn::utils::ThreadManager::remove(board.countdown());
  board.countdown()->setTimer(nullptr);
}

// The finger goes up and down between two heights, a step a frame.
struct Finger {
  double y = kFingerBottom;
  double dir = -1;
  double next() {
    if (y + dir * kFingerStep < kFingerTop || y + dir * kFingerStep > kFingerBottom) dir = -dir;
    y += dir * kFingerStep;
    return y;
  }
};

void BM_BoardStanding(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  auto board = openBoard(s);
  report(state, *board);
  for (auto _ : state) s.frame(16, true);
  board->remove();
}
BENCHMARK(BM_BoardStanding)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BoardStandingDetached(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  auto board = openBoard(s);
  detach(*board);
  report(state, *board);
  for (auto _ : state) s.frame(16, true);
  board->remove();
}
BENCHMARK(BM_BoardStandingDetached)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BoardDragged(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  auto board = openBoard(s);
  Finger finger;
  s.stage->injectMouseDown(kFingerX, finger.y);
  report(state, *board);
  for (auto _ : state) {
    s.stage->injectMouseMove(kFingerX, finger.next());
    s.frame(16, true);
  }
  state.counters["contentY"] = board->list()->contentLayer()->y();
  s.stage->injectMouseUp(kFingerX, finger.y);
  board->remove();
}
BENCHMARK(BM_BoardDragged)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BoardMovedDetached(benchmark::State& state) {
  MainScreenStage& s = scene().s;
  auto board = openBoard(s);
  detach(*board);
  const auto& content = board->list()->contentLayer();
  Finger finger;
  report(state, *board);
  for (auto _ : state) {
    // Where the dragged list stands: the finger's way from its press.
    content->setY(finger.next() - kFingerBottom);
    s.frame(16, true);
  }
  board->remove();
}
BENCHMARK(BM_BoardMovedDetached)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
