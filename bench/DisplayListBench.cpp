// Dispatch of a bubbling event through a 20-deep tree, and pointer hit testing among 1,000
// display objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// The one listener sits on all twenty sprites and the event starts at the deepest, so the time
// covers the walk over the whole chain and the calls it leads to.
void BM_BubbleThroughTwentyLevels(benchmark::State& state) {
  std::vector<SpritePtr> chain;
  chain.push_back(std::make_shared<Sprite>());
  int heard = 0;
  auto listener = makeListener([&heard](Event&) { ++heard; });
  for (int i = 1; i < 20; ++i) {
    auto s = std::make_shared<Sprite>();
    chain.back()->addChild(s);
    chain.push_back(s);
  }
  for (auto& s : chain) {
    s->addEventListener("ping", listener);
    s->addEventListener("ping", listener, true);
  }
  for (auto _ : state) {
    // Built anew for each dispatch, so no state left on an event by one pass reaches the next; its
    // construction is part of the measured time.
    Event e("ping", true);
    chain.back()->dispatchEvent(e);
  }
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_BubbleThroughTwentyLevels);

void BM_PointerHitAmongThousandObjects(benchmark::State& state) {
  StageOptions o;
  o.backend = StageOptions::Backend::None;
  o.attachToLoop = false;
  auto stage = Stage::create(o);
  // 100 panels of 10 buttons each, some turned, so the search descends into containers.
  for (int p = 0; p < 100; ++p) {
    auto panel = std::make_shared<Sprite>();
    panel->setX((p % 10) * 60);
    panel->setY((p / 10) * 96);
    panel->setRotation((p % 7) * 3.0);
    // Nine buttons and their panel make ten objects, so 100 panels give the 1,000. Panel 37 lands
    // at x 420, y 288, turned by 6 degrees.
    for (int b = 0; b < 9; ++b) {
      auto button = std::make_shared<Sprite>();
      button->graphics().beginFill(0x808080);
      button->graphics().drawRoundRect(0, 0, 18, 28, 6);
      button->setX((b % 3) * 20);
      button->setY((b / 3) * 30);
      panel->addChild(button);
    }
    stage->addChild(panel);
  }
  int moves = 0;
  stage->addEventListener(MouseEvent::MOUSE_MOVE, makeListener([&moves](Event&) { ++moves; }));
  double x = 0, y = 0;
  for (auto _ : state) {
    // Both steps are smaller than their range, so one subtraction wraps them. 37 shares no factor
    // with 600, nor 53 with 960, so the same point returns only after 4,800 moves.
    x = x + 37;
    if (x >= 600) x -= 600;
    y = y + 53;
    if (y >= 960) y -= 960;
    stage->injectMouseMove(x, y);
  }
  benchmark::DoNotOptimize(moves);
}
BENCHMARK(BM_PointerHitAmongThousandObjects);

}  // namespace

BENCHMARK_MAIN();
