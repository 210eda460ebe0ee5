// A 500 x 300 framed dialog with two buttons and two texts, built, placed and drawn once, then
// redrawn unchanged, on the offscreen OpenGL renderer: through the UI kit, and as the same tree
// of plain platform objects in the same run. The pictures come decoded from the asset cache, as
// every picture of a path after its first asynchronous read does.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/app/Application.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/text/TextField.h"
#include "support/BenchSupport.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertWinItem;
using cc::vyx::velisse::item::Text;
namespace fs = std::filesystem;

namespace {

// Both dialogs are built to this size. It must stay above 80 each way, since the plain dialog
// keeps 40 pixel borders unscaled and stretches only what lies between them.
constexpr int kW = 500;
constexpr int kH = 300;
const char* const kTitle = "提示";
const char* const kBody = "服务器正在维护，请稍后再试。维护结束后即可继续游戏。";

// Counts notifications, whichever entry sends them; the scene's constructor runs the main loop
// until three have come.
struct Observer : vorn::utils::Observer {
  int told = 0;
  void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
    ++told;
  }
};

// Set up once and shared by all four benchmarks, so the kit and the plain tree are drawn on the
// same stage from the same three pictures.
struct Scene {
  fs::path folder;
  platform::StagePtr stage;
  std::shared_ptr<platform::BitmapData> frame, ok, close;
  void (*finish)() = nullptr;

  Scene() {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "app/assets/ui/item");
    fs::create_directories(folder / "app/assets/ui/button");
    fs::create_directories(folder / "storage");
    platform::Files::setFolder(platform::Files::Folder::Application, folder / "app");
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    platform::StageOptions o;
    o.width = 640;
    o.height = 960;
    // Frames are drawn by the benchmarks' own draw calls, so that each one falls where the timing
    // expects it.
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    finish = benchsupport::glFinishFunction();

    // The folders made above must exist before this writes into them. The white strip, 4 pixels
    // high, keeps a picture from being one flat colour.
    auto write = [&](const char* relative, int w, int h, std::uint32_t argb) {
      platform::BitmapData p(w, h, true, argb);
      p.fillRect({0, 0, double(w), 4}, 0xFFFFFFFF);
      platform::Application::writePng(p, (folder / "app/assets" / relative).string());
    };
    write("ui/item/item_back.png", 549, 667, 0xFF334455);
    write("ui/button/o.png", 75, 50, 0xFF00AA00);
    write("ui/button/x.png", 75, 50, 0xFFAA0000);
    // Decoded once into the cache; the dialog's own requests then find the entries.
    auto observer = std::make_shared<Observer>();
    std::vector<cc::vyx::velisse::utils::AssetDataPtr> entries;
    for (const char* p : {"ui/item/item_back.png", "ui/button/o.png", "ui/button/x.png"}) {
      entries.push_back(cc::vyx::velisse::utils::AssetFile(Common::getPath(p), true));
      entries.back()->add(observer);
    }
    while (observer->told < 3) platform::MainLoop::instance().runFrame();
    // Copies the entry's data out before calling discall, then takes the picture from the copy.
    // std::get throws if the entry holds something other than a picture.
    auto pixels = [](const cc::vyx::velisse::utils::AssetDataPtr& e) {
      auto d = e->data();
      e->discall();
      return std::get<cc::vyx::velisse::utils::AssetData::BitmapPtr>(d);
    };
    // The indexes follow the order of the path list above; change both together.
    frame = pixels(entries[0]);
    ok = pixels(entries[1]);
    close = pixels(entries[2]);
  }
  ~Scene() {
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void sync() {
    // Waits for the renderer to finish its queued work, so that a timing includes it; with no
    // finish function this does nothing.
    if (finish) finish();
  }
};

Scene& scene() {
  // Built at the first call, which comes from a running benchmark. By then main has chosen the
  // video driver, and the set-up stays outside the timed loops.
  static Scene s;
  return s;
}

std::shared_ptr<AlertWinItem> kitDialog() {
  auto dialog = std::make_shared<AlertWinItem>(kW, kH, 3);
  auto title = std::make_shared<Text>();
  title->setType(Text::TEXT_LABEL_CENTER);
  title->setSize(24);
  title->setColor(0xFFFFFF);
  title->setText(kTitle);
  // The width depends on the text, so this must follow setText. A title 48 wide would start at
  // 226, centred on 250, half the dialog's width.
  title->setX(250 - title->width() / 2);
  title->setY(30);
  auto body = std::make_shared<Text>();
  body->setType(Text::TEXT_AREA);
  body->setSize(24);
  body->setColor(0xFFFFFF);
  body->setWidth(400);
  body->setHeight(180);
  body->setText(kBody);
  body->setX(50);
  body->setY(100);
  dialog->addChild(title);
  dialog->addChild(body);
  dialog->setX(70);
  dialog->setY(330);
  return dialog;
}

// One flag sets both multiline and word wrap: off for the title and labels, on for the body.
// Callers set the text afterwards, when the format is already in place.
std::shared_ptr<platform::TextField> plainText(const std::string& autoSize, bool wrap) {
  auto t = std::make_shared<platform::TextField>();
  t->setSelectable(false);
  t->setAutoSize(autoSize);
  t->setMultiline(wrap);
  t->setWordWrap(wrap);
  t->setDefaultTextFormat(platform::TextFormat(Text::DEFAULT_FONT, 24, 0xFFFFFFu));
  return t;
}

// The same tree without the kit: a container, nine stretched pieces of the frame, two buttons of
// a picture and an empty label each, and the two texts.
std::shared_ptr<platform::Sprite> plainDialog(const Scene& s) {
  auto root = std::make_shared<platform::Sprite>();
  const double W = s.frame->width(), H = s.frame->height();
  // Cut lines in the 549 x 667 frame picture. They leave borders of 40 on all sides, as 549 - 509
  // and 667 - 627 are both 40.
  const double l = 40, t = 40, r = 509, b = 627;
  const double xs[] = {0, l, r}, ws[] = {l, r - l, W - r}, ys[] = {0, t, b},
               hs[] = {t, b - t, H - b};
  const double dx[] = {0, l, kW - (W - r)}, dy[] = {0, t, kH - (H - b)};
  // Only the middle column and row stretch: 420 / 469 across, about 0.90, and 220 / 587 down,
  // about 0.37. Corners keep scale 1, and the middle ends at 460 and 260, exactly where the last
  // column and row begin.
  const double sx[] = {1, (kW - l - (W - r)) / (r - l), 1},
               sy[] = {1, (kH - t - (H - b)) / (b - t), 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Each piece gets a bitmap of its own, so that scaling it cannot touch its neighbours'
      // pixels.
      auto part = std::make_shared<platform::BitmapData>(int(ws[col]), int(hs[row]), true, 0);
      part->copyPixels(*s.frame, {xs[col], ys[row], ws[col], hs[row]}, {0, 0});
      auto piece = std::make_shared<platform::Bitmap>(part);
      piece->setX(dx[col]);
      piece->setY(dy[row]);
      piece->setScaleX(sx[col]);
      piece->setScaleY(sy[row]);
      root->addChild(piece);
    }
  int i = 0;
  for (const auto& picture : {s.ok, s.close}) {
    auto button = std::make_shared<platform::Sprite>();
    button->addChild(std::make_shared<platform::Bitmap>(picture));
    auto label = plainText(platform::TextField::AUTO_SIZE_LEFT, false);
    label->setDefaultTextFormat(platform::TextFormat(Text::DEFAULT_FONT, 20));
    button->addChild(label);
    // The increment places the first button at 133 and the second at 291.
    button->setX(133 + 158 * i++);
    button->setY(kH - 80);
    root->addChild(button);
  }
  auto title = plainText(platform::TextField::AUTO_SIZE_CENTER, false);
  title->setText(kTitle);
  title->setX(250 - title->width() / 2);
  title->setY(30);
  auto body = plainText(platform::TextField::AUTO_SIZE_LEFT, true);
  body->setWidth(400);
  body->setHeight(180);
  body->setText(kBody);
  body->setX(50);
  body->setY(100);
  root->addChild(title);
  root->addChild(body);
  root->setX(70);
  root->setY(330);
  return root;
}

// Times building, placing, drawing and the wait for the renderer together; taking the tree down
// again is left out.
template <class Build>
void firstFrame(benchmark::State& state, Build build) {
  Scene& s = scene();
  for (auto _ : state) {
    auto tree = build(s);
    s.stage->addChild(tree);
    s.stage->invalidate();
    s.stage->draw();
    // Must come before the pause, or drawing still queued would go uncounted.
    s.sync();
    state.PauseTiming();
    s.stage->removeChild(tree);
    // One template serves both kinds of tree: where the root is not an IObject the cast gives null
    // and dispose is skipped.
    if (auto* view = dynamic_cast<vorn::core::basic::IObject*>(tree.get())) view->dispose();
    // Let go while the clock is stopped, so that destroying the tree is not timed.
    tree.reset();
    state.ResumeTiming();
  }
}

// The first draw happens before the loop, which keeps building and first-use costs out. The loop
// then repeats invalidate and draw on a tree nobody changes.
template <class Build>
void unchangedRedraw(benchmark::State& state, Build build) {
  Scene& s = scene();
  auto tree = build(s);
  s.stage->addChild(tree);
  s.stage->invalidate();
  s.stage->draw();
  for (auto _ : state) {
    s.stage->invalidate();
    s.stage->draw();
    s.sync();
  }
  s.stage->removeChild(tree);
  if (auto* view = dynamic_cast<vorn::core::basic::IObject*>(tree.get())) view->dispose();
  state.SetLabel(s.stage->rendererName());
}

void BM_KitFirstFrame(benchmark::State& state) {
  // The kit dialog needs nothing from the scene; the lambda takes it only to fit the template's
  // call.
  firstFrame(state, [](Scene&) { return kitDialog(); });
}
void BM_PlainFirstFrame(benchmark::State& state) {
  firstFrame(state, [](Scene& s) { return plainDialog(s); });
}
void BM_KitUnchangedRedraw(benchmark::State& state) {
  unchangedRedraw(state, [](Scene&) { return kitDialog(); });
}
void BM_PlainUnchangedRedraw(benchmark::State& state) {
  unchangedRedraw(state, [](Scene& s) { return plainDialog(s); });
}
// At least two seconds a benchmark, counted in CPU time because real time is not asked for.
BENCHMARK(BM_KitFirstFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainFirstFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_KitUnchangedRedraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainUnchangedRedraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a driver already set in the environment. This must run before the
  // first benchmark creates the stage.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
