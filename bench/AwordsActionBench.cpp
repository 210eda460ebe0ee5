// A reward presentation run to its end, every frame drawn on a 600 x 960 offscreen OpenGL
// stage: 9 chips (every currency, energy pool and tiredness), 4 item cells and an ability panel
// gaining a level, played by the reward action; against the same pictures moved through the
// same steps by plain platform tweens, in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/JsonObject.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"
#include "platform/tween/Tweener.h"
#include "support/BenchSupport.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/ThreadManager.h"

using namespace platform;
namespace data = cc::vyx::velisse::data;
using json = nlohmann::json;

namespace {

// PlainRun indexes this list up to kChips, so the two must agree. The nine entries also match the
// five currencies, three ap types and one tired_point in reward().
const char* const kChipIcons[] = {"c_1", "c_2", "c_3", "c_4", "c_5", "ap_1", "ap_2", "ap_3", "tp"};
constexpr int kChips = 9;
constexpr int kCells = 4;

// The static keeps one folder for the whole process, so the pictures written, the application
// folder set in Scene and the final removal all use the same path.
std::filesystem::path folder() {
  static auto dir = benchsupport::uniqueTempFolder();
  return dir;
}

void writePicture(const std::string& relative, int w, int h, std::uint32_t argb) {
  benchsupport::writePicture(folder() / "assets" / relative, w, h, argb);
}

using benchsupport::Root;

struct Scene {
  StagePtr stage;
  std::shared_ptr<Root> root;
  ManualClock clock{1000};
  void (*finish)() = nullptr;

  Scene() {
    Files::setFolder(Files::Folder::Application, folder());
    // The icons have to be on disk before either benchmark loads or decodes them.
    for (const char* icon : kChipIcons)
      writePicture(std::string("ui/icon/") + icon + ".png", 60, 60, 0xFFFFAA00);
    StageOptions o;
    o.width = 600;
    o.height = 960;
    // frame() draws the stage itself, so the stage is kept off the main loop.
    o.attachToLoop = false;
    stage = Stage::create(o);
    root = std::make_shared<Root>();
    stage->addChild(root);
    finish = benchsupport::glFinishFunction();
  }
  ~Scene() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    // folder()'s static is finished while Scene is still being constructed, so it is destroyed
    // after Scene and is still valid here.
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
  }
  void frame() {
    // Time moves by a fixed 16 ms however long the frame really takes, and before the loop runs,
    // so the number of frames does not depend on the machine's speed.
    clock.advance(16);
    MainLoop::instance().runFrame();
    stage->invalidate();
    stage->draw();
    // Waiting for the GPU puts the drawing cost inside the frame that caused it; a null pointer
    // skips the wait.
    if (finish) finish();
  }
};

// Built on the first call, which both benchmarks make before their timed loop, so the setup is not
// measured.
Scene& scene() {
  static Scene s;
  return s;
}

json reward() {
  json currency = json::array(), ap = json::array(), goods = json::array();
  for (int t = 1; t <= 5; ++t) currency.push_back({{"type", t}, {"value", 100 * t}});
  for (int t = 1; t <= 3; ++t) ap.push_back({{"type", t}, {"value", 5 * t}});
  for (int i = 0; i < kCells; ++i) goods.push_back({{"team", 2}, {"id", 7 + i}, {"count", 2}});
  // The additional braces around gf_ability_exp make it an array holding one object, not a bare
  // object.
  return {{"currency", currency},
          {"ap", ap},
          {"tired_point", 3},
          {"goods", goods},
          {"gf_ability_exp",
           {{{"type", 2},
             {"level", 4},
             {"org_level", 3},
             {"exp", 60},
             {"next_exp", 100},
             {"add_exp", 25}}}}};
}

// Runs before each presentation so that it starts from the same state: ability type 2 at level 3
// with 40 of 100 exp, against level 4 in the reward. Girl 5 is added only when absent, since the
// user data outlives an iteration, and must be there before the last statement dereferences her.
void prepareGirl() {
  auto role = data::UserData::getInstance()->role();
  if (!role->girls()->getGirl(5)) {
    auto girl = std::make_shared<data::GirlData>();
    girl->parse(json{{"gf_id", 5}});
    role->girls()->addGirl(girl);
  }
  role->job()->setGfId(5);
  role->girls()->getGirl(5)->ability()->getAbilityData(2)->parse(
      json{{"type", 2}, {"level", 3}, {"org_level", 3}, {"exp", 40}, {"next_exp", 100}});
}

void BM_AwordsAction(benchmark::State& state) {
  Scene& s = scene();
  auto value = Value(std::make_shared<JsonObject>(json{{"reward", reward()}}));
  int frames = 0;
  for (auto _ : state) {
    prepareGirl();
    auto action = std::make_shared<cc::vyx::velisse::action::AwordsAction>();
    // The weak pointer tells when the presentation is over. Once the local reference is dropped
    // below, only the references the running action holds or has handed out keep it alive, and the
    // loop draws frames until the last of them goes.
    std::weak_ptr<cc::vyx::velisse::action::AwordsAction> running = action;
    action->readDatas(0, value);
    action.reset();
    while (!running.expired()) {
      s.frame();
      ++frames;
    }
  }
  // kAvgIterations divides the total by the iterations, giving frames per presentation.
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  cc::vyx::velisse::utils::Assets::disposeAssetData();
}
BENCHMARK(BM_AwordsAction)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same pictures on plain sprites, each stepped by tweens chained on completion.
struct PlainRun {
  // The tween callbacks capture this, so a run must stay alive until pending is back to 0.
  std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
  int pending = 0;

  // Counts the picture as pending until its second tween ends. After the delay it takes 0.2 to
  // grow, 0.3 to wait and 0.2 to fade, 0.7 in all, so with starts 0.8 apart each one is gone
  // before the next appears.
  void chip(const std::shared_ptr<DisplayObject>& c, double delay) {
    ++pending;
    TweenVars grow;
    grow.delay = delay;
    grow.properties = {{"alpha", 1}, {"scaleX", 1.5}, {"scaleY", 1.5}};
    grow.onComplete = [this, c] {
      TweenVars fly;
      fly.delay = 0.3;
      fly.properties = {{"alpha", 0}, {"y", 55}};
      fly.onComplete = [this, c] {
        layer->removeChild(c);
        --pending;
      };
      Tweener::to(c, 0.2, std::move(fly));
    };
    Tweener::to(c, 0.2, std::move(grow));
  }

  explicit PlainRun(Scene& s) {
    s.root->popupLayer()->addChild(layer);
    double at = 0.1;
    for (int i = 0; i < kChips; ++i) {
      auto c = std::make_shared<Sprite>();
      c->addChild(std::make_shared<Bitmap>(
          benchsupport::decodeAsset(std::string("ui/icon/") + kChipIcons[i] + ".png")));
      c->setAlpha(0);
      c->setX(230);
      c->setY(452);
      layer->addChild(c);
      chip(c, at);
      at += 0.8;
    }
    // The cells carry on the chips' schedule: nine chips from 0.1 put the first cell at 7.3 and
    // the last at 9.7, which leaves the panel to start at 10.5.
    for (int i = 0; i < kCells; ++i) {
      auto c = std::make_shared<Sprite>();
      c->setAlpha(0);
      layer->addChild(c);
      chip(c, at);
      at += 0.8;
    }
    auto panel = std::make_shared<Sprite>();
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(0xFD674F);
    bar->graphics().drawRect(0, 0, 200, 20);
    bar->graphics().endFill();
    panel->addChild(bar);
    panel->setAlpha(0);
    layer->addChild(panel);
    // One count covers the panel's whole chain of three tweens; only the last callback gives it
    // back.
    ++pending;
    TweenVars in;
    in.delay = at;
    in.properties = {{"alpha", 1}};
    in.onComplete = [this, bar, panel] {
      TweenVars fill;
      fill.delay = 0.3;
      // Takes the 200 wide bar to 120, the same share as the reward's 60 of 100 exp.
      fill.properties = {{"scaleX", 0.6}};
      fill.onComplete = [this, panel] {
        TweenVars hold;
        hold.delay = 1.0;
        // Alpha is already 1, so this tween changes nothing visible; it serves as a timer that
        // holds the panel before its removal.
        hold.properties = {{"alpha", 1}};
        hold.onComplete = [this, panel] {
          layer->removeChild(panel);
          --pending;
        };
        Tweener::to(panel, 0.01, std::move(hold));
      };
      Tweener::to(bar, 0.8, std::move(fill));
    };
    Tweener::to(panel, 0.3, std::move(in));
  }
  // Call once pending is 0. The popup layer belongs to the shared scene, so without this an
  // emptied layer would stay behind after every iteration.
  void end(Scene& s) { s.root->popupLayer()->removeChild(layer); }
};

void BM_PlainTweens(benchmark::State& state) {
  Scene& s = scene();
  int frames = 0;
  for (auto _ : state) {
    // Built inside the timed loop, so decoding the icons and creating the sprites count towards
    // the result.
    PlainRun run(s);
    while (run.pending > 0) {
      s.frame();
      ++frames;
    }
    run.end(s);
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainTweens)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the first scene() call creates the stage. The last argument, 0, leaves a
  // driver already set in the environment in place.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
