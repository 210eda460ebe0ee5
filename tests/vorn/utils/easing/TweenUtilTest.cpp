/*
 * Steps the tween engine by hand: tests create tweens through the static factories, feed
 * milliseconds to TweenUtil::update, then read the target's properties, the callback log or the
 * live count. One test goes through the main loop with a manual clock instead. Tweens made with
 * TweenUtil::test stay off the live list, so they are sampled with calculateValue or stepped with
 * run. The live list and the two global switches are static and outlast a test, which is why the
 * fixture's teardown drops and resets them.
 */
#include "vorn/utils/easing/TweenUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/Shape.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/TestAudio.h"
#include "vorn/filter/TestFilter.h"
#include "vorn/utils/ThreadManager.h"
#include "vorn/utils/color/Color.h"
#include "vorn/utils/easing/IFrameSequence.h"

using platform::Point;
using vorn::utils::Handler;
using vorn::utils::color::Color;
using vorn::utils::easing::IFrameSequence;
using vorn::utils::easing::TweenUtil;
using Params = TweenUtil::Params;

namespace {

// A target with free-form numeric properties that logs what happens to it.
class Box : public platform::Object {
 public:
  // An unset name reads as the number 0 and is not inserted, so reading a property leaves the map
  // unchanged.
  platform::Value getProperty(const std::string& name) const override {
    auto it = props.find(name);
    return it == props.end() ? platform::Value(0) : platform::Value(it->second);
  }
  // Every value is flattened to a double, so this target can show the outcome of numeric keys
  // only.
  bool setProperty(const std::string& name, const platform::Value& value) override {
    props[name] = value.toNumber();
    return true;
  }
  // Unlike getProperty, at throws for a name that was never set, so a mistyped name fails the test
  // instead of reading as 0.
  double operator[](const std::string& name) const { return props.at(name); }
  std::map<std::string, double> props;
};

// A frame target that starts on frame 1 and keeps each frame it is sent to, so a test can check
// the intermediate frames as well as the last one.
class Movie : public platform::Object, public IFrameSequence {
 public:
  int currentFrame() const override { return frame; }
  void gotoAndStop(int f) override {
    frame = f;
    shown.push_back(f);
  }
  int frame = 1;
  std::vector<int> shown;
};

// Cleans up the engine's static state after each test and supplies the builders for targets,
// parameters and the shared log.
class TweenUtilTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Dropping with false runs no completion. The callbacks may hold references to locals of a
    // test body that has already returned, so completing the tweens here would touch dead
    // variables.
    TweenUtil::removeAllTween(false);
    // Relative text values on and the progress argument off are the settings the other tests start
    // from.
    TweenUtil::setEnabledRelativeValue(true);
    TweenUtil::setUpdateWithCurrentTime(false);
    vorn::utils::ThreadManager::getInstance()->dispose();
  }
  static std::shared_ptr<Box> box(double x = 0) {
    auto b = std::make_shared<Box>();
    b->props["x"] = x;
    return b;
  }
  static Params values(std::map<std::string, TweenUtil::EndValue> v) {
    Params p;
    p.values = std::move(v);
    return p;
  }
  // Callbacks and events of a tween, in order.
  void watch(const std::shared_ptr<TweenUtil>& tween) {
    // Events log their type ("start"), while the callbacks in logging use an "on" prefix
    // ("onStart"), so one log shows how the two interleave.
    for (const char* type : {TweenUtil::START, TweenUtil::CHANGE, TweenUtil::COMPLETE}) {
      auto l = platform::makeListener([this](platform::Event& e) { log.push_back(e.type()); });
      listeners.push_back(l);
      tween->addEventListener(type, l);
    }
  }
  // Takes the parameters by value: the caller's copy is unchanged, and callbacks already set in p
  // are replaced.
  Params logging(Params p) {
    p.onStart = Handler([this] { log.push_back("onStart"); });
    p.onUpdate = Handler([this] { log.push_back("onUpdate"); });
    p.onComplete = Handler([this] { log.push_back("onComplete"); });
    return p;
  }

  std::vector<std::string> log;
  std::vector<platform::Listener> listeners;
};

}  // namespace

// 90 over 300 ms gives 30 after 100 ms and 60 after 200. The third tick reaches 350 ms: the value
// stops at exactly 90, but currentTime keeps the 50 ms of overshoot.
TEST_F(TweenUtilTest, MovesLinearlyByTheTicksAndEndsExactly) {
  auto target = box(0);
  auto tween = TweenUtil::to(target, 300, values({{"x", 90.0}}));
  TweenUtil::update(100);
  EXPECT_DOUBLE_EQ((*target)["x"], 30);
  TweenUtil::update(100);
  EXPECT_DOUBLE_EQ((*target)["x"], 60);
  TweenUtil::update(150);
  EXPECT_EQ((*target)["x"], 90);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
  EXPECT_EQ(tween->currentTime(), 350);
}

TEST_F(TweenUtilTest, TheLastValuesAreTheFinalOnesNotEasedOnes) {
  auto target = box(0);
  Params p = values({{"x", 10.0}});
  // This ease ignores the time and gives 0 + 10 / 2 = 5 at any moment. The 10 after the second
  // tick therefore cannot come from the ease: the last tick writes the end value itself.
  p.ease = [](double, double b, double c, double) { return b + c / 2; };
  TweenUtil::to(target, 100, p);
  TweenUtil::update(50);
  EXPECT_EQ((*target)["x"], 5);
  TweenUtil::update(50);
  EXPECT_EQ((*target)["x"], 10);
}

TEST_F(TweenUtilTest, ZeroDurationCompletesOnTheFirstTickAfterStartAndChange) {
  auto target = box(0);
  auto tween = TweenUtil::to(target, 0, logging(values({{"x", 5.0}})));
  watch(tween);
  // Creating a tween calls nothing, even with no duration; a tick is needed. Within that tick each
  // callback comes before the event of the same stage.
  EXPECT_TRUE(log.empty());
  TweenUtil::update(16);
  EXPECT_EQ((*target)["x"], 5);
  EXPECT_EQ(log, (std::vector<std::string>{"onStart", "start", "onUpdate", "change", "onComplete",
                                           "complete"}));
}

TEST_F(TweenUtilTest, ADelayHoldsTheTweenBackAndTheStartCarriesTheRest) {
  auto target = box(0);
  Params p = values({{"x", 1000.0}});
  p.delay = 500;
  auto tween = TweenUtil::to(target, 1000, p);
  TweenUtil::update(200);
  TweenUtil::update(200);
  EXPECT_FALSE(tween->started());
  EXPECT_EQ((*target)["x"], 0);
  // The ticks now add up to 600 ms against a delay of 500. The 100 ms left over count as playing
  // time, so x is already at 1000 * 100 / 1000 = 100 on the tick that starts the tween.
  TweenUtil::update(200);
  EXPECT_TRUE(tween->started());
  EXPECT_EQ(tween->currentTime(), 100);
  EXPECT_DOUBLE_EQ((*target)["x"], 100);
}

TEST_F(TweenUtilTest, TextEndValuesAreRelativeWhileEnabled) {
  auto relative = box(100);
  TweenUtil::to(relative, 0, values({{"x", std::string("-20")}}));
  // Switched between the two creations and before the tick: the first tween still gives 100 - 20 =
  // 80, so a tween keeps the mode in force when it was made. The second takes "-20" as it stands.
  TweenUtil::setEnabledRelativeValue(false);
  auto absolute = box(100);
  TweenUtil::to(absolute, 0, values({{"x", std::string("-20")}}));
  TweenUtil::update(1);
  EXPECT_EQ((*relative)["x"], 80);
  EXPECT_EQ((*absolute)["x"], -20);
}

TEST_F(TweenUtilTest, FromShowsTheGivenValuesFromTheFirstTickOfTheDelay) {
  auto target = box(300);
  Params p = values({{"x", 0.0}});
  p.delay = 100;
  TweenUtil::from(target, 200, p);
  // TweenUtil::from writes the invert flag into the caller's own Params, so passing the same p on
  // to another factory makes that tween inverted as well.
  ASSERT_TRUE(p.invert.has_value());
  EXPECT_TRUE(*p.invert);
  // The swap is not visible at creation; the target keeps its 300 until a tick comes.
  EXPECT_EQ((*target)["x"], 300);
  TweenUtil::update(50);
  EXPECT_EQ((*target)["x"], 0);
  // This ends the 100 ms delay with nothing left over, so playing time is 0 and x stays at the
  // given 0. The next 100 of 200 ms bring it halfway back, to 150.
  TweenUtil::update(50);
  EXPECT_EQ((*target)["x"], 0);
  TweenUtil::update(100);
  EXPECT_DOUBLE_EQ((*target)["x"], 150);
  TweenUtil::update(100);
  EXPECT_EQ((*target)["x"], 300);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
}

TEST_F(TweenUtilTest, RemoveTweenWithSubmitCompletesWithinTheCall) {
  auto target = box(0);
  auto tween = TweenUtil::to(target, 1000, logging(values({{"x", 50.0}})));
  watch(tween);
  TweenUtil::update(100);
  // Cleared so that the log holds only what the removal adds. The tween has already started, so no
  // start entries follow.
  log.clear();
  TweenUtil::removeTween(target);
  EXPECT_EQ((*target)["x"], 50);
  EXPECT_EQ(log, (std::vector<std::string>{"onUpdate", "change", "onComplete", "complete"}));
  EXPECT_TRUE(TweenUtil::getTween(target).empty());
}

TEST_F(TweenUtilTest, RemoveTweenWithoutSubmitLeavesTheTargetWhereItIs) {
  auto target = box(0);
  auto tween = TweenUtil::to(target, 1000, logging(values({{"x", 50.0}})));
  watch(tween);
  TweenUtil::update(100);
  log.clear();
  TweenUtil::removeTween(target, false);
  // The 100 ms before the removal brought x to 50 * 100 / 1000 = 5. A tick longer than the whole
  // duration must neither move it nor log anything.
  TweenUtil::update(2000);
  EXPECT_DOUBLE_EQ((*target)["x"], 5);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenUtilTest, RemoveAllTweenCompletesOrDropsEveryTween) {
  auto a = box(0);
  auto b = box(0);
  TweenUtil::to(a, 1000, values({{"x", 10.0}}));
  TweenUtil::to(b, 1000, values({{"x", 20.0}}));
  // Submitting is the default, and it completes tweens that have not had a single tick.
  TweenUtil::removeAllTween();
  EXPECT_EQ((*a)["x"], 10);
  EXPECT_EQ((*b)["x"], 20);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);

  // Box a stands at 10 from the submit above, so a drop that wrote the end value would show as 0.
  TweenUtil::to(a, 1000, values({{"x", 0.0}}));
  TweenUtil::removeAllTween(false);
  EXPECT_EQ((*a)["x"], 10);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
}

TEST_F(TweenUtilTest, PauseStopsTheClockAndContinueResumesIt) {
  auto target = box(0);
  auto tween = TweenUtil::to(target, 400, values({{"x", 400.0}}));
  TweenUtil::update(100);
  TweenUtil::pauseTween(target);
  // Paused time is lost, not saved up: after the resume 100 ms more give 200, whereas counting
  // these 1000 ms would have finished the tween.
  TweenUtil::update(1000);
  EXPECT_EQ(tween->currentTime(), 100);
  EXPECT_DOUBLE_EQ((*target)["x"], 100);
  TweenUtil::continueTween(target);
  TweenUtil::update(100);
  EXPECT_DOUBLE_EQ((*target)["x"], 200);
}

TEST_F(TweenUtilTest, APausedTweenSetToZeroCompletesOnlyWhenContinued) {
  auto target = box(0);
  TweenUtil::to(target, 400, values({{"x", 400.0}}));
  TweenUtil::pauseTween(target, false);
  // Submitting cannot complete a paused tween. It stays on the live list with x untouched, and
  // only an update after continueTween writes the 400 and lets it go.
  TweenUtil::removeTween(target);
  EXPECT_EQ(TweenUtil::liveCount(), 1u);
  EXPECT_EQ((*target)["x"], 0);
  TweenUtil::continueTween(target);
  TweenUtil::update();
  EXPECT_EQ((*target)["x"], 400);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
}

TEST_F(TweenUtilTest, CallLaterCallsWithItsArgumentsOnTheNextTick) {
  std::vector<double> seen;
  TweenUtil::callLater(Handler([&](const Handler::Arguments& a) {
                         for (auto& v : a) seen.push_back(v.toNumber());
                       }),
                       Handler::Arguments{4, 2});
  EXPECT_TRUE(seen.empty());
  TweenUtil::update(16);
  EXPECT_EQ(seen, (std::vector<double>{4, 2}));
  // A second tick adds nothing to the two values, so the call is made once and not repeated.
  TweenUtil::update(16);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TweenUtilTest, TintEasesChannelByChannelWithinTheirRange) {
  auto shape = std::make_shared<platform::Shape>();
  Params p = values({{"tint", double(Color::BLUE)}});
  p.startAt = {{"tint", double(Color::RED)}};
  auto tween = TweenUtil::to(shape, 100, p);
  auto half = std::get<double>(tween->calculateValue(50, "tint"));
  // Each channel goes halfway, 255 / 2 = 127.5, and is cut to 0x7F. Easing the colour as one
  // number would give 0x7F807F, with green that neither end has.
  EXPECT_EQ(static_cast<std::uint32_t>(half), 0x7F007Fu);
  TweenUtil::update(50);
  EXPECT_EQ(shape->colorTransform(), Color::getColorTransform(0x7F007F));

  // An ease that overshoots still leaves every channel within 0..255.
  Params wild = values({{"tint2", double(Color::WHITE)}});
  wild.startAt = {{"tint2", double(Color::GRAY)}};
  // A channel at 128 going to 255, for instance, would come to 128 + 3 * 127 = 509, so it has to
  // be held at 255.
  wild.ease = [](double, double b, double c, double) { return b + 3 * c; };
  auto over = TweenUtil::test(shape, 100, wild);
  EXPECT_EQ(static_cast<std::uint32_t>(std::get<double>(over->calculateValue(50, "tint2"))),
            Color::WHITE);
  // The same channel would come to 128 - 3 * 127 = -253, so it has to be held at 0.
  wild.ease = [](double, double b, double c, double) { return b - 3 * c; };
  auto under = TweenUtil::test(shape, 100, wild);
  EXPECT_EQ(static_cast<std::uint32_t>(std::get<double>(under->calculateValue(50, "tint2"))),
            Color::BLACK);
}

TEST_F(TweenUtilTest, TintStartsFromTheCurrentColourOffsets) {
  auto shape = std::make_shared<platform::Shape>();
  // No startAt is given, so the start colour has to be read back out of the transform already on
  // the shape.
  shape->setColorTransform(Color::getColorTransform2(0x204060));
  auto tween = TweenUtil::test(shape, 100, values({{"tint2", 0.0}}));
  EXPECT_EQ(std::get<double>(tween->fromValues().at("tint2")), double(0x204060));
}

TEST_F(TweenUtilTest, MotionBlurIsOneTicksMovementAndLeavesNoFilterBehind) {
  // Gives null unless the filter list holds exactly one entry and that entry is a blur, so a
  // leftover filter of another kind also fails the checks below.
  auto blurOf = [](const platform::Shape& s) {
    return s.filters().size() == 1
               ? std::dynamic_pointer_cast<platform::BlurFilter>(s.filters().front())
               : nullptr;
  };
  auto shape = std::make_shared<platform::Shape>();
  // This filter is there to be displaced: after the first tick the blur is the only one on the
  // shape, so motionBlur replaces the filter list and does not add to it.
  shape->setFilters({std::make_shared<filter_test::TestFilter>(1)});
  TweenUtil::to(shape, 100, values({{"motionBlur", Point(50, 20)}}));
  TweenUtil::update(50);
  EXPECT_DOUBLE_EQ(shape->x(), 25);
  EXPECT_DOUBLE_EQ(shape->y(), 10);
  auto blur = blurOf(*shape);
  ASSERT_TRUE(blur);
  EXPECT_DOUBLE_EQ(blur->blurX(), 25);
  EXPECT_DOUBLE_EQ(blur->blurY(), 10);
  TweenUtil::update(0);  // a tick without movement drops the blur
  EXPECT_TRUE(shape->filters().empty());
  // A quarter of the duration moves the shape by 12.5 and 5. The blur follows this tick alone, not
  // the distance covered since the start.
  TweenUtil::update(25);
  blur = blurOf(*shape);
  ASSERT_TRUE(blur);
  EXPECT_DOUBLE_EQ(blur->blurX(), 12.5);
  EXPECT_DOUBLE_EQ(blur->blurY(), 5);
  // The last tick moves the shape as well, yet it must end without a blur or the resting shape
  // would stay smeared.
  TweenUtil::update(25);
  EXPECT_EQ(shape->x(), 50);
  EXPECT_EQ(shape->y(), 20);
  EXPECT_TRUE(shape->filters().empty());
}

TEST_F(TweenUtilTest, SpecialKeys) {
  auto shape = std::make_shared<platform::Shape>();
  shape->setX(10);
  // Alpha runs from 1 to 0, and the shape stays visible until alpha is 0. The point starts from
  // the shape's position (10, 0), so halfway to (30, 40) is (20, 20).
  TweenUtil::to(shape, 100, values({{"autoAlpha", 0.0}, {"dynamicPoint", Point(30, 40)}}));
  TweenUtil::update(50);
  EXPECT_DOUBLE_EQ(shape->alpha(), 0.5);
  EXPECT_TRUE(shape->visible());
  EXPECT_DOUBLE_EQ(shape->x(), 20);
  EXPECT_DOUBLE_EQ(shape->y(), 20);
  TweenUtil::update(50);
  EXPECT_EQ(shape->alpha(), 0);
  EXPECT_FALSE(shape->visible());

  auto movie = std::make_shared<Movie>();
  TweenUtil::to(movie, 100, values({{"frame", 5.0}}));
  TweenUtil::update(60);
  TweenUtil::update(40);
  // At 60 ms the frame is 1 + 4 * 0.6 = 3.4, shown as the whole frame 3; the last tick shows 5.
  EXPECT_EQ(movie->shown, (std::vector<int>{3, 5}));
}

TEST_F(TweenUtilTest, VolumeAndPanOfAPlayback) {
  auto sound = platform::Sound::fromBytes(testaudio::wav(2000));
  auto channel = sound->play();
  // The lines below go through the channel, so the test must stop here if there is none.
  ASSERT_NE(channel, nullptr);
  // Volume goes from 1 to 0 and pan from 0 to -1, which puts the halfway values at 0.5 and -0.5.
  TweenUtil::to(channel, 100, values({{"volume", 0.0}, {"pan", -1.0}}));
  TweenUtil::update(50);
  EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.5);
  EXPECT_DOUBLE_EQ(channel->soundTransform().pan, -0.5);
  TweenUtil::update(50);
  EXPECT_EQ(channel->soundTransform().volume, 0);
  // The mixer is shared, so the playback is stopped here and does not run on into the next test.
  platform::SoundMixer::stopAll();
}

TEST_F(TweenUtilTest, PointsRectanglesAndListsEaseElementWise) {
  Params p;
  p.values = {{"p", Point(10, 20)},
              {"r", platform::Rectangle(10, 10, 100, 50)},
              {"l", std::vector<double>{10, 20}}};
  // Box can only report numbers, so the starts for these types are supplied. The third list entry
  // has no end value and keeps its 7.
  p.startAt = {{"p", Point(0, 0)},
               {"r", platform::Rectangle(0, 0, 0, 0)},
               {"l", std::vector<double>{0, 0, 7}}};
  auto tween = TweenUtil::test(box(), 100, p);
  EXPECT_EQ(std::get<Point>(tween->calculateValue(50, "p")), Point(5, 10));
  EXPECT_EQ(std::get<platform::Rectangle>(tween->calculateValue(50, "r")),
            platform::Rectangle(5, 5, 50, 25));
  // The start list's length counts.
  EXPECT_EQ(std::get<std::vector<double>>(tween->calculateValue(50, "l")),
            (std::vector<double>{5, 10, 7}));
}

TEST_F(TweenUtilTest, ATestTweenRunsByHandOutsideTheLiveList) {
  auto target = box(0);
  auto tween = TweenUtil::test(target, 100, values({{"x", 10.0}}));
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
  TweenUtil::update(100);
  EXPECT_EQ((*target)["x"], 0);
  watch(tween);
  // run steps this tween directly, and finishing that way neither enters it in the live list nor
  // needs it there.
  tween->run(100);
  EXPECT_EQ((*target)["x"], 10);
  EXPECT_EQ(log.back(), TweenUtil::COMPLETE);
  EXPECT_EQ(TweenUtil::liveCount(), 0u);
}

TEST_F(TweenUtilTest, AnInvertedTweenShowsItsEndValuesEvenWhilePaused) {
  auto target = box(100);
  Params p = values({{"x", 0.0}});
  p.invert = true;
  auto tween = TweenUtil::to(target, 100, p);
  tween->setPaused(true);
  TweenUtil::update(50);
  EXPECT_EQ((*target)["x"], 0);
  // The flag is down although the clock is still at 0, so the given value was drawn apart from the
  // tween's own time, which the pause holds.
  EXPECT_FALSE(tween->renderOnStart());
  EXPECT_EQ(tween->currentTime(), 0);
}

TEST_F(TweenUtilTest, UpdateCallbackGetsTheProgressWhenAskedFor) {
  TweenUtil::setUpdateWithCurrentTime(true);
  std::vector<double> progress;
  Params p = values({{"x", 1.0}});
  // The -1 marks a call without arguments, so a missing progress value shows up in the list.
  // Expected are 50 / 200 = 0.25 and then 1.
  p.onUpdate = Handler(
      [&](const Handler::Arguments& a) { progress.push_back(a.empty() ? -1 : a[0].toNumber()); });
  TweenUtil::to(box(), 200, p);
  TweenUtil::update(50);
  TweenUtil::update(150);
  EXPECT_EQ(progress, (std::vector<double>{0.25, 1}));
}

TEST_F(TweenUtilTest, EventListenersGivenInParamsAreHeldWeakly) {
  int kept = 0;
  int dropped = 0;
  Params p = values({{"x", 1.0}});
  p.onCompleteHandler = platform::makeListener([&](platform::Event&) { ++kept; });
  auto held = p.onCompleteHandler;
  p.onStartHandler = platform::makeListener([&](platform::Event&) { ++dropped; });
  TweenUtil::to(box(), 0, p);
  // Drops the last reference on this side before the first tick can dispatch the start. If the
  // tween owned the listener, dropped would be 1.
  p.onStartHandler.reset();
  TweenUtil::update(1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

TEST_F(TweenUtilTest, ACallbackThatRemovesATweenAlreadyRunSkipsNoOther) {
  auto a = box(0);
  auto b = box(0);
  auto c = box(0);
  TweenUtil::to(a, 100, values({{"x", 100.0}}));
  TweenUtil::to(b, 100, values({{"x", 100.0}}));
  Params last = values({{"x", 100.0}});
  // The newest tween runs first, so c leaves the list while a and b still wait for their turn.
  // Both must reach 50 although the list shrinks under the loop.
  last.onUpdate = Handler([c] { TweenUtil::removeTween(c, false); });
  TweenUtil::to(c, 100, last);
  TweenUtil::update(50);
  EXPECT_DOUBLE_EQ((*a)["x"], 50);
  EXPECT_DOUBLE_EQ((*b)["x"], 50);
  EXPECT_EQ(TweenUtil::liveCount(), 2u);
}

TEST_F(TweenUtilTest, TheEngineRunsOnTheFramePump) {
  platform::ManualClock clock(1000);
  auto target = box(0);
  TweenUtil::to(target, 100, values({{"x", 100.0}}));
  // After a clear the next frame counts as the pump's first, whatever ran before. The 16 ms below
  // are therefore lost to the tween, and 40 + 60 complete it.
  vorn::utils::ThreadManager::clear();
  auto frame = [&](double ms) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  };
  frame(16);  // the pump's first frame hands nothing on
  EXPECT_EQ((*target)["x"], 0);
  frame(40);
  EXPECT_DOUBLE_EQ((*target)["x"], 40);
  frame(60);
  EXPECT_EQ((*target)["x"], 100);
}

TEST_F(TweenUtilTest, ACallbackRemovingAnOlderTweenLeavesEachTweenSteppedOnce) {
  std::map<std::string, int> steps;
  Params olderParams = values({{"x", 100.0}});
  olderParams.onUpdate = Handler([&] { ++steps["older"]; });
  auto older = TweenUtil::to(box(), 1000, olderParams);
  Params newerParams = values({{"x", 100.0}});
  newerParams.onUpdate = Handler([&] {
    ++steps["newer"];
    // Takes out a tween whose turn in this pass has not come yet. The older one must not step at
    // all, and the shift in the list must not step the newer one twice, which would put its time
    // at 200.
    older->remove(false);
  });
  auto newer = TweenUtil::to(box(), 1000, newerParams);
  TweenUtil::update(100);
  EXPECT_EQ(steps["newer"], 1);
  EXPECT_EQ(steps["older"], 0);
  EXPECT_EQ(newer->currentTime(), 100);
  EXPECT_EQ(TweenUtil::liveCount(), 1u);
}
