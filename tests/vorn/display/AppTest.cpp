/*
 * Exercises the application root against stages driven by hand: how it works out its logical size,
 * when it starts, and which stage, focus and key events reach its hooks. Adding a TestApp to a
 * Stage starts it; the tests then inject sizes, focus changes or keys and compare the recorded
 * calls with an exact list. The registered root, popup manager, debug flags and main loop are
 * shared by the whole process, so the fixture puts them back around each test. A test that needs a
 * second working root calls System::reset() first, because a registered root keeps later ones from
 * starting.
 */
#include "vorn/display/App.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/core/NativeApplication.h"
#include "platform/display/Keyboard.h"
#include "platform/display/Stage.h"
#include "vorn/display/AppMode.h"
#include "vorn/system/System.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/PopupManager.h"
#include "vorn/utils/debug/Debug.h"

namespace Keyboard = platform::Keyboard;
using platform::Stage;
using vorn::display::App;
using vorn::display::AppMode;
using vorn::system::System;

namespace {

// Without SCREEN_ASPECT the root is portrait, so on a 640 by 1136 stage the logical size equals
// the device size.
constexpr std::uint32_t kGame =
    AppMode::FULL_SCREEN | AppMode::SCREEN_INTERACTIVE | AppMode::MODE_NOSCALE;

// A root that writes down every hook call.
class TestApp : public App {
 public:
  // A width or height of 0 means that side is not given and comes from the stage.
  explicit TestApp(std::uint32_t state = kGame, std::uint32_t flags = 0, int w = 0, int h = 0)
      : App(state, flags, w, h) {}

  std::vector<std::string> calls;
  std::vector<std::uint32_t> keys;
  // Stays -1 until init() runs, which tells a root that did not start from one that started with
  // no layers.
  int layersAtInit = -1;

 protected:
  void init() override {
    calls.push_back("init");
    layersAtInit = numChildren();
  }
  // Records first and then runs the base version, so the list shows the call even though the base
  // behaviour is kept.
  void resize() override {
    calls.push_back("resize");
    App::resize();
  }
  void activate() override { calls.push_back("activate"); }
  void deActivate() override { calls.push_back("deActivate"); }
  void onKeyMainDown(platform::KeyboardEvent& e) override { keys.push_back(e.keyCode()); }
};

class AppTest : public ::testing::Test {
 protected:
  // Clears what an earlier test may have left, since a root still registered with System would
  // stop this test's root from starting.
  void SetUp() override {
    System::reset();
    vorn::utils::PopupManager::getInstance()->dispose();
    savedRate = platform::MainLoop::instance().frameRate();
  }
  // The rate goes back last to the value read in SetUp; the NO_BACK test drops it to 1, which
  // would otherwise slow later tests.
  void TearDown() override {
    vorn::utils::PopupManager::getInstance()->dispose();
    vorn::utils::debug::Debug::setFlags(0);
    System::reset();
    platform::MainLoop::instance().setFrameRate(savedRate);
  }

  // A stage standing for a device screen (or window) of w by h.
  static std::shared_ptr<Stage> screen(int w, int h) {
    platform::StageOptions o;
    o.width = w;
    o.height = h;
    // With no backend and no loop attached, sizes, keys and focus change only when a test injects
    // them.
    o.backend = platform::StageOptions::Backend::None;
    o.attachToLoop = false;
    return Stage::create(o);
  }
  // Returns a root that has already started, because the start happens inside addChild(). The
  // flags come last here but second in the TestApp constructor.
  std::shared_ptr<TestApp> start(const std::shared_ptr<Stage>& stage, std::uint32_t state,
                                 int w = 0, int h = 0, std::uint32_t flags = 0) {
    auto app = std::make_shared<TestApp>(state, flags, w, h);
    stage->addChild(app);
    return app;
  }
  static void focus(const std::shared_ptr<Stage>& stage, const char* type) {
    platform::Event e(type);
    stage->dispatchEvent(e);
  }

  double savedRate = 30;
};

}  // namespace

// Portrait puts the shorter side across and landscape the longer one, whether the sides come from
// the caller or the device: 960 by 600 given in portrait becomes 600 by 960. Auto follows the
// device's shape, and a square 800 by 800 counts as tall. A windowed root is not turned, and a
// side given as 0 is filled from the stage, so {320, 0} on 700 by 900 gives 320 by 900.
TEST_F(AppTest, LogicalSizeFromTheSizingRules) {
  constexpr std::uint32_t full = AppMode::FULL_SCREEN;
  constexpr std::uint32_t landscape = full | AppMode::SCREEN_ASPECT;
  constexpr std::uint32_t autoTurn = full | AppMode::SCREEN_ORIECTS_AUTO;
  struct Case {
    const char* what;
    std::uint32_t state;
    App::Size given, device, expected;
  };
  const Case cases[] = {
      {"portrait, device size", full, {0, 0}, {640, 1136}, {640, 1136}},
      {"portrait, device held across", full, {0, 0}, {1136, 640}, {640, 1136}},
      {"portrait, given across", full, {960, 600}, {640, 1136}, {600, 960}},
      {"landscape, given upright", landscape, {600, 960}, {640, 1136}, {960, 600}},
      {"landscape, device size", landscape, {0, 0}, {640, 1136}, {1136, 640}},
      {"auto, wide screen", autoTurn, {600, 960}, {1136, 640}, {960, 600}},
      {"auto, tall screen", autoTurn, {600, 960}, {640, 1136}, {600, 960}},
      {"auto, square screen", autoTurn, {600, 960}, {800, 800}, {600, 960}},
      {"auto, device size", autoTurn, {0, 0}, {1136, 640}, {1136, 640}},
      {"windowed, stage size", 0, {0, 0}, {700, 900}, {700, 900}},
      {"windowed, given size", 0, {320, 480}, {700, 900}, {320, 480}},
      {"windowed, one side given", 0, {320, 0}, {700, 900}, {320, 900}},
  };
  for (const Case& c : cases) {
    // Each row needs its own started root, and the previous row's root would block it.
    System::reset();
    auto stage = screen(c.device.width, c.device.height);
    auto app = start(stage, c.state, c.given.width, c.given.height);
    EXPECT_EQ(app->width(), c.expected.width) << c.what;
    EXPECT_EQ(app->height(), c.expected.height) << c.what;
    // Once the root has started, the stage reports the logical size, while fullWidth() and
    // fullHeight() keep the device size.
    EXPECT_EQ(stage->stageWidth(), c.expected.width) << c.what;
    EXPECT_EQ(stage->stageHeight(), c.expected.height) << c.what;
    EXPECT_EQ(app->fullWidth(), c.device.width) << c.what;
    EXPECT_EQ(app->fullHeight(), c.device.height) << c.what;
  }
}

TEST_F(AppTest, StartUpBuildsBothLayersThenCallsInitOnce) {
  auto stage = screen(640, 1136);
  auto app = std::make_shared<TestApp>(kGame, vorn::utils::debug::Debug::SHOW);
  // Construction alone starts nothing; the layers come into being when the root joins a stage.
  EXPECT_FALSE(app->started());
  EXPECT_EQ(app->application(), nullptr);
  stage->addChild(app);

  ASSERT_TRUE(app->started());
  EXPECT_EQ(System::app(), app);
  EXPECT_EQ(vorn::utils::debug::Debug::flags(), vorn::utils::debug::Debug::SHOW);
  ASSERT_EQ(app->numChildren(), 2);
  EXPECT_EQ(app->getChildAt(0), app->application());
  EXPECT_EQ(app->getChildAt(1), app->popupLayer());
  // Read inside init(), so both layers were in place before the hook ran and init() may rely on
  // them.
  EXPECT_EQ(app->layersAtInit, 2);
  auto manager = vorn::utils::PopupManager::getInstance();
  EXPECT_EQ(manager->application(), app->application());
  // Popups go into the layer's content pane, not into the layer itself.
  EXPECT_EQ(manager->popupLayer(), app->popupLayer()->contentPane());

  // Leaving the stage and coming back must not start the root again, so the list below still holds
  // a single init.
  stage->removeChild(app);
  stage->addChild(app);
  EXPECT_EQ(app->calls, std::vector<std::string>{"init"});
  EXPECT_TRUE(app->isFullScreen());
  EXPECT_TRUE(app->isInteractive());
  EXPECT_FALSE(app->isOriectsAuto());
  EXPECT_FALSE(app->isNoBack());
  EXPECT_EQ(app->aspect(), "portrait");
}

// The losing root must also leave its stage alone. Had it started, its landscape flag would have
// turned 320 by 480 into 480 by 320, so a stage width of 320 shows that it did nothing.
TEST_F(AppTest, ASecondRootNeverStarts) {
  auto stage = screen(640, 1136);
  auto first = start(stage, kGame);
  auto other = screen(320, 480);
  auto second = start(other, AppMode::FULL_SCREEN | AppMode::SCREEN_ASPECT);
  EXPECT_FALSE(second->started());
  EXPECT_TRUE(second->calls.empty());
  EXPECT_EQ(second->numChildren(), 0);
  EXPECT_EQ(System::app(), first);
  EXPECT_EQ(other->stageWidth(), 320);
}

// Both roots exist before either has started, so a check made only in the constructor would let
// both through. The second must be turned away when it joins its stage, without taking over the
// popup layer.
TEST_F(AppTest, ASecondRootBuiltBeforeTheFirstStartsNeverStartsEither) {
  auto first = std::make_shared<TestApp>(kGame);
  auto second = std::make_shared<TestApp>(AppMode::FULL_SCREEN | AppMode::SCREEN_ASPECT);
  auto stage = screen(640, 1136);
  stage->addChild(first);
  auto other = screen(320, 480);
  other->addChild(second);
  EXPECT_FALSE(second->started());
  EXPECT_TRUE(second->calls.empty());
  EXPECT_EQ(second->numChildren(), 0);
  EXPECT_EQ(System::app(), first);
  EXPECT_EQ(vorn::utils::PopupManager::getInstance()->popupLayer(),
            first->popupLayer()->contentPane());
  EXPECT_EQ(other->stageWidth(), 320);
}

// A root that is not full screen counts as interactive whatever its flags say; a full-screen one
// needs SCREEN_INTERACTIVE. Auto turning and NO_BACK are reported even for a windowed root, and
// its display state stays NORMAL.
TEST_F(AppTest, StateFlagsOfTheRoot) {
  struct Case {
    std::uint32_t state;
    bool fullScreen, interactive, autoTurn, noBack;
    const char* aspect;
    const char* displayState;
  };
  const Case cases[] = {
      {0, false, true, false, false, "portrait", Stage::NORMAL},
      {AppMode::SCREEN_INTERACTIVE, false, true, false, false, "portrait", Stage::NORMAL},
      {AppMode::FULL_SCREEN, true, false, false, false, "portrait", Stage::FULL_SCREEN},
      {AppMode::FULL_SCREEN | AppMode::SCREEN_INTERACTIVE | AppMode::SCREEN_ASPECT, true, true,
       false, false, "landscape", Stage::FULL_SCREEN_INTERACTIVE},
      {AppMode::SCREEN_ORIECTS_AUTO | AppMode::NO_BACK, false, true, true, true, "portrait",
       Stage::NORMAL},
  };
  for (const Case& c : cases) {
    System::reset();
    auto stage = screen(640, 1136);
    auto app = start(stage, c.state);
    EXPECT_EQ(app->isFullScreen(), c.fullScreen) << c.state;
    EXPECT_EQ(app->isInteractive(), c.interactive) << c.state;
    EXPECT_EQ(app->isOriectsAuto(), c.autoTurn) << c.state;
    EXPECT_EQ(app->isNoBack(), c.noBack) << c.state;
    EXPECT_EQ(app->aspect(), c.aspect) << c.state;
    EXPECT_EQ(stage->displayState(), c.displayState) << c.state;
  }
}

// The rows share one root, so their order matters: mode 0 carries no scale bit and keeps the
// EXACT_FIT set by the row before. With both NOSCALE and EXACTFIT set, the stage must not end on
// NO_SCALE.
TEST_F(AppTest, ModeSetsOneScaleModeAndAlwaysTheDisplayState) {
  auto stage = screen(640, 1136);
  auto app = start(stage, AppMode::FULL_SCREEN | AppMode::MODE_SHOWALL);
  EXPECT_EQ(stage->scaleMode(), Stage::SHOW_ALL);
  struct Case {
    std::uint32_t mode;
    const char* scale;
  };
  const Case cases[] = {{AppMode::MODE_EXACTFIT, Stage::EXACT_FIT},
                        {0, Stage::EXACT_FIT},
                        {AppMode::MODE_NOSCALE | AppMode::MODE_EXACTFIT, Stage::EXACT_FIT},
                        {AppMode::MODE_NOSCALE, Stage::NO_SCALE},
                        {AppMode::MODE_SHOWALL, Stage::SHOW_ALL}};
  for (const Case& c : cases) {
    // Puts the display state and alignment back before each call, so a value left by the previous
    // row cannot pass for one written by setMode().
    stage->setDisplayState(Stage::NORMAL);
    stage->setAlign("");
    app->setMode(c.mode);
    EXPECT_EQ(stage->scaleMode(), c.scale) << c.mode;
    EXPECT_EQ(stage->displayState(), Stage::FULL_SCREEN) << c.mode;
    // The alignment is written only when the mode is exactly one scale bit; mode 0 and the
    // combined mode leave it as it was.
    bool oneBit = c.mode == AppMode::MODE_NOSCALE || c.mode == AppMode::MODE_EXACTFIT ||
                  c.mode == AppMode::MODE_SHOWALL;
    EXPECT_EQ(stage->align(), oneBit ? "TL" : "") << c.mode;
  }
}

TEST_F(AppTest, WindowedRootFollowsTheStageUnlessGivenASize) {
  auto stage = screen(700, 900);
  auto app = start(stage, AppMode::MODE_NOSCALE);
  // The resize writes a line to stderr. Capturing it keeps the test output quiet and lets the
  // exact text be checked.
  testing::internal::CaptureStderr();
  stage->injectWindowSize(800, 1000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "stageWidth:800\n");
  EXPECT_EQ(app->width(), 800);
  EXPECT_EQ(app->height(), 1000);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"init", "resize"}));

  // A resize giving the current logical size calls nothing.
  platform::Event again(platform::Event::RESIZE);
  stage->dispatchEvent(again);
  EXPECT_EQ(app->calls.size(), 2u);

  System::reset();
  auto fixedStage = screen(700, 900);
  // With both sides given, the logical size no longer depends on the window, so the same resize
  // changes nothing and the hook stays silent.
  auto fixed = start(fixedStage, AppMode::MODE_NOSCALE, 320, 480);
  fixedStage->injectWindowSize(800, 1000);
  EXPECT_EQ(fixed->width(), 320);
  EXPECT_EQ(fixed->height(), 480);
  EXPECT_EQ(fixed->calls, std::vector<std::string>{"init"});
}

// The given 600 by 960 is turned to suit the device: when that becomes 1136 by 640 the logical
// size becomes 960 by 600, and the hook runs once.
TEST_F(AppTest, FullScreenResizeFollowsTheDeviceTurning) {
  auto stage = screen(640, 1136);
  auto app = start(stage, AppMode::FULL_SCREEN | AppMode::SCREEN_ORIECTS_AUTO, 600, 960);
  EXPECT_EQ(app->width(), 600);
  testing::internal::CaptureStderr();
  // The device size is set before the window event, so the root already finds the new shape when
  // it works out its size again.
  stage->setFullScreenSize(1136, 640);
  stage->injectWindowSize(1136, 640);
  // Ends the capture and drops the text, which is not under test here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(app->width(), 960);
  EXPECT_EQ(app->height(), 600);
  EXPECT_EQ(stage->stageWidth(), 960);
  EXPECT_EQ(stage->stageHeight(), 600);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"init", "resize"}));
  // fullWidth and fullHeight stay what they were at start-up.
  EXPECT_EQ(app->fullWidth(), 640);

  // Portrait keeps its size however the device turns: no hook.
  System::reset();
  auto portraitStage = screen(640, 1136);
  auto portrait = start(portraitStage, kGame);
  // Sorting 1136 by 640 for portrait gives 640 by 1136 again, equal to the current size, so there
  // is no change to report.
  portraitStage->setFullScreenSize(1136, 640);
  portraitStage->injectWindowSize(1136, 640);
  EXPECT_EQ(portrait->width(), 640);
  EXPECT_EQ(portrait->height(), 1136);
  EXPECT_EQ(portrait->calls, std::vector<std::string>{"init"});
}

// Without the fixed size, the turned device would bring the root back to 1536 by 2048. The
// explicit 768 by 1024 wins instead, and setSize() itself does not call the resize hook.
TEST_F(AppTest, SetSizeFixesTheLogicalSizeAcrossResizes) {
  auto stage = screen(1536, 2048);
  auto app = start(stage, kGame);
  app->setSize(1536, 2048);  // the current size: nothing
  app->setSize(768, 1024);
  EXPECT_EQ(app->width(), 768);
  EXPECT_EQ(stage->stageWidth(), 768);
  EXPECT_EQ(stage->stageHeight(), 1024);
  stage->setFullScreenSize(2048, 1536);
  stage->injectWindowSize(2048, 1536);
  EXPECT_EQ(app->width(), 768);
  EXPECT_EQ(app->height(), 1024);
  EXPECT_EQ(app->calls, std::vector<std::string>{"init"});
}

TEST_F(AppTest, FocusHooksAlternateBeginningWithTheFirstActivation) {
  auto stage = screen(640, 1136);
  auto app = start(stage, kGame);
  focus(stage, platform::Event::DEACTIVATE);  // before the first activation: not heard
  focus(stage, platform::Event::ACTIVATE);
  focus(stage, platform::Event::ACTIVATE);  // a second one in a row: not heard
  focus(stage, platform::Event::DEACTIVATE);
  focus(stage, platform::Event::DEACTIVATE);
  focus(stage, platform::Event::ACTIVATE);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"init", "activate", "deActivate", "activate"}));
  // The window's own focus changes arrive the same way.
  stage->injectWindowFocus(true);
  // The focus gain just before adds nothing because the root is already active; this loss adds the
  // final deActivate.
  stage->injectWindowFocus(false);
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"init", "activate", "deActivate", "activate", "deActivate"}));
}

TEST_F(AppTest, NoBackDropsTheFrameRateWhileInactive) {
  auto& loop = platform::MainLoop::instance();
  // Set before the root starts, so that System holds 30 as the normal rate.
  loop.setFrameRate(30);
  auto stage = screen(640, 1136);
  auto app = start(stage, kGame | AppMode::NO_BACK);
  EXPECT_EQ(System::frameRate(), 30);
  // Needed first: a deactivation that comes before any activation is ignored and would not lower
  // the rate.
  focus(stage, platform::Event::ACTIVATE);
  focus(stage, platform::Event::DEACTIVATE);
  // While inactive the loop runs at 1 frame per second; the next activation brings back 30.
  EXPECT_EQ(loop.frameRate(), 1);
  focus(stage, platform::Event::ACTIVATE);
  EXPECT_EQ(loop.frameRate(), 30);

  System::reset();
  auto plainStage = screen(640, 1136);
  auto plain = start(plainStage, kGame);
  focus(plainStage, platform::Event::ACTIVATE);
  focus(plainStage, platform::Event::DEACTIVATE);
  EXPECT_EQ(loop.frameRate(), 30);
}

// Both listeners must be there before the root starts. A windowed root with no given size would
// normally follow the stage to 800, so a width still at 700 shows that it did not hear the resize.
TEST_F(AppTest, ListenersAlreadyOnTheStageKeepTheRootOut) {
  auto stage = screen(700, 900);
  auto other = platform::makeListener([](platform::Event&) {});
  stage->addEventListener(platform::Event::RESIZE, other);
  stage->addEventListener(platform::Event::ACTIVATE, other);
  auto app = start(stage, AppMode::MODE_NOSCALE);
  stage->injectWindowSize(800, 1000);
  focus(stage, platform::Event::ACTIVATE);
  focus(stage, platform::Event::DEACTIVATE);
  EXPECT_EQ(app->calls, std::vector<std::string>{"init"});
  EXPECT_EQ(app->width(), 700);
}

TEST_F(AppTest, DeviceKeysReachTheHookWithTheirDefaultPrevented) {
  auto stage = screen(640, 1136);
  auto app = start(stage, kGame);
  platform::MainLoop::instance().run(1);  // starts with no quit request left by an earlier run
  // injectKeyDown() returns false when a listener prevented the default, which the root does for
  // these three keys.
  for (std::uint32_t key : {Keyboard::BACK, Keyboard::MENU, Keyboard::HOME})
    EXPECT_FALSE(stage->injectKeyDown(key)) << key;
  // Other keys keep their default and do not reach the hook, so they are missing from the list
  // checked below.
  for (std::uint32_t key : {Keyboard::ENTER, Keyboard::SEARCH, std::uint32_t('A')})
    EXPECT_TRUE(stage->injectKeyDown(key)) << key;
  // Only the key press is held back; the release of Back goes through untouched.
  EXPECT_TRUE(stage->injectKeyUp(Keyboard::BACK));
  EXPECT_EQ(app->keys,
            (std::vector<std::uint32_t>{Keyboard::BACK, Keyboard::MENU, Keyboard::HOME}));
  EXPECT_FALSE(platform::MainLoop::instance().quitting());
}

// The event has the right type name but is a plain Event, so the root has to check the object
// before reading a key code from it. It is made cancelable so that the check on its default means
// something.
TEST_F(AppTest, AKeyDownEventThatIsNoKeyboardEventIsIgnored) {
  auto stage = screen(640, 1136);
  auto app = start(stage, kGame);
  platform::Event stray(platform::KeyboardEvent::KEY_DOWN, false, true);
  EXPECT_TRUE(platform::NativeApplication::instance().dispatchEvent(stray));
  EXPECT_FALSE(stray.isDefaultPrevented());
  EXPECT_TRUE(app->keys.empty());
}

TEST_F(AppTest, TheWindowKeysAndFocusReachTheHooks) {
  platform::StageOptions o;
  o.width = 64;
  o.height = 96;
  o.attachToLoop = false;
  // Leaves the root inactive at first, so the activate in the expected list comes from the events
  // pushed below.
  o.activateOnStart = false;
  auto stage = Stage::create(o);  // a hidden window on the offscreen video driver
  auto app = start(stage, kGame);
  // SDL copies the event into its queue, so the local one may go out of scope after the push.
  auto push = [](Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  };
  auto pushApp = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  platform::MainLoop::instance().run(1);  // no quit request left by an earlier run
  SDL_PumpEvents();
  // Drops what creating the window put in the queue. This has to come before the pushes, or it
  // would discard them too.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // On a desktop Escape stands for Back and F1 for Menu.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_F1, SDLK_HOME, SDLK_RETURN, SDLK_a}) {
    push(SDL_KEYDOWN, key);
    push(SDL_KEYUP, key);
  }
  // The application going to the background and coming back.
  pushApp(SDL_APP_WILLENTERBACKGROUND);
  // The background event before this one finds a root not yet activated and is ignored; this one
  // activates it, and the next deactivates it.
  pushApp(SDL_APP_DIDENTERFOREGROUND);
  pushApp(SDL_APP_WILLENTERBACKGROUND);
  // Nothing pushed so far has reached the root; this call drains the queue and delivers the events
  // in order.
  stage->processInput();
  EXPECT_EQ(app->calls, (std::vector<std::string>{"init", "activate", "deActivate"}));
  EXPECT_EQ(app->keys,
            (std::vector<std::uint32_t>{Keyboard::BACK, Keyboard::MENU, Keyboard::HOME}));
  EXPECT_FALSE(platform::MainLoop::instance().quitting());
}
