// A gliding inertial list of 100 rows (a nine-slice frame and a text each), stepped by the frame
// pump and drawn frame by frame with its bar redrawn, against the same rows moved by setting the
// content layer's y directly and drawn, on the offscreen OpenGL renderer in the same run. The
// first should cost at most 1.2 times the second.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "support/BenchSupport.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"
#include "vorn/utils/ThreadManager.h"

using namespace cc::vyx::velisse::item;

namespace {

// The rows are 100 * 60 = 6000 high in a view of 800, so the content can travel 5200 pixels.
constexpr int kRows = 100;
constexpr double kRowHeight = 60;
constexpr double kViewWidth = 440;
constexpr double kViewHeight = 800;

// The root the list finds its stage through.
class BenchApp : public vorn::display::IApp {
 public:
  explicit BenchApp(platform::StagePtr stage) : stage_(std::move(stage)) {}
  // This app has no view tree, so it returns null for both layers and answers with the stage and
  // its size.
  std::shared_ptr<vorn::ui::containers::View> application() const override { return nullptr; }
  std::shared_ptr<vorn::ui::containers::View> popupLayer() const override { return nullptr; }
  std::shared_ptr<platform::Stage> stage() const override { return stage_; }
  double width() const override { return stage_->stageWidth(); }
  double height() const override { return stage_->stageHeight(); }
  int fullWidth() const override { return stage_->stageWidth(); }
  int fullHeight() const override { return stage_->stageHeight(); }
  bool isFullScreen() const override { return true; }
  bool isInteractive() const override { return true; }
  bool isOriectsAuto() const override { return false; }
  std::string aspect() const override { return "portrait"; }

 private:
  platform::StagePtr stage_;
};

// A 36 x 36 light field inside a brown border 12 pixels wide. The grid rectangle (12, 12, 36, 36)
// given to Scale9Grid must match it, so that the border is not stretched.
platform::BitmapDataPtr framePicture() {
  auto p = std::make_shared<platform::BitmapData>(60, 60, true, 0xFF8A5A2B);
  p->fillRect({12, 12, 36, 36}, 0xFFF4E6C8);
  return p;
}

struct Scene {
  // Time moves just by advance(), which makes the glide independent of how fast the machine draws.
  // Declared first, the clock is built before the stage and list and destroyed after them.
  platform::ManualClock clock{1000};
  platform::StagePtr stage;
  std::shared_ptr<BenchApp> app;
  std::shared_ptr<SlipItem> list;
  void (*finish)() = nullptr;

  Scene() {
    platform::StageOptions o;
    o.width = 640;
    o.height = 960;
    stage = platform::Stage::create(o);
    app = std::make_shared<BenchApp>(stage);
    // Must come before the list is put on the stage, since the list finds its stage through this
    // app.
    vorn::system::System::initialize(app);
    finish = benchsupport::glFinishFunction();
    list = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                      platform::Rectangle(0, 0, kViewWidth, kViewHeight));
    list->setX(100);
    list->setY(80);
    stage->addChild(list);
    auto picture = framePicture();
    for (int i = 0; i < kRows; ++i) {
      auto row = std::make_shared<Item>();
      auto frame = std::make_shared<Scale9Grid>(picture, platform::Rectangle(12, 12, 36, 36));
      // Each frame is 420 x 56, leaving a gap of 4 pixels between rows that stand 60 apart.
      frame->setWidth(kViewWidth - 20);
      frame->setHeight(kRowHeight - 4);
      row->addChild(frame);
      auto text = std::make_shared<Text>();
      text->setText("第" + std::to_string(i + 1) + "行 排行榜 Row " + std::to_string(i + 1));
      text->setX(20);
      text->setY(16);
      row->addChild(text);
      row->setY(i * kRowHeight);
      list->addChild(row);
    }
    // Text pictures, frame pieces and textures are made once, before anything is timed.
    for (int i = 0; i < 400; ++i) frame();
  }
  // One step of 16 ms. There is no draw() call here: runFrame() does the stepping and the drawing.
  // Both benchmarks go through this method, so they share its cost and differ in what moves the
  // content.
  void frame() {
    clock.advance(16);
    stage->invalidate();
    platform::MainLoop::instance().runFrame();
    if (finish) finish();
  }
  // The list counts as gliding while the ThreadManager holds it.
  bool gliding() const { return vorn::utils::ThreadManager::contains(list); }
  // A quick flick toward the far end: it glides some 1800 pixels.
  void fling() {
    // Flicks toward the end with more room. The middle is at -(6000 - 800) / 2 = -2600: at y =
    // -3000 the drag goes down (1), at y = -1000 up (-1). At least 2600 pixels lie ahead, more
    // than one glide needs.
    double dir = list->contentLayer()->y() < -(kRows * kRowHeight - kViewHeight) / 2 ? 1 : -1;
    stage->injectMouseDown(300, 500);
    stage->injectMouseMove(300, 500 + dir * 6);
    // The pointer reaches 66, 126 and 186 pixels from the press, 10 ms apart, which is 6 pixels
    // per ms. It is released at the last point with no further time passing, and stays inside the
    // list's view throughout.
    for (int i = 1; i <= 3; ++i) {
      clock.advance(10);
      stage->injectMouseMove(300, 500 + dir * (6 + 60 * i));
    }
    stage->injectMouseUp(300, 500 + dir * 186);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_GlidingList(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // When a glide has ended, a new flick is given with the timer stopped, so the input handling
    // is not measured.
    if (!s.gliding()) {
      state.PauseTiming();
      s.fling();
      state.ResumeTiming();
    }
    s.frame();
  }
  state.SetLabel(s.stage->rendererName());
}
BENCHMARK(BM_GlidingList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ContentMovedDirectly(benchmark::State& state) {
  Scene& s = scene();
  // Stops a glide left over from the other benchmark, which would otherwise go on moving the same
  // content layer.
  vorn::utils::ThreadManager::remove(s.list);
  auto content = s.list->contentLayer();
  double y = 0;
  double step = -12;
  double least = kViewHeight - kRows * kRowHeight;
  for (auto _ : state) {
    y += step;
    // Turns round at the ends, 0 and 800 - 6000 = -5200. From -5196 a step gives -5208, which is
    // too far; the step becomes 12 and adding 24 gives -5184, one step back from -5196.
    if (y < least || y > 0) {
      step = -step;
      y += 2 * step;
    }
    content->setY(y);
    s.frame();
  }
  state.SetLabel(s.stage->rendererName());
}
BENCHMARK(BM_ContentMovedDirectly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
