/*
 * Steps the tweening engine by hand and checks property values, callback order, takeover between
 * tweens, and killing. A test makes a tween on a Box, then moves a manual clock to an absolute
 * time and runs one frame of the shared main loop, which is where a running tween advances.
 * Expected values follow from the ease and the share of the duration that has passed at that
 * frame. The engine's tweens are reached through static calls and outlive a test body, so the
 * fixture clears them after each test.
 */
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Value.h"

namespace {

using platform::Ease;
using platform::MainLoop;
using platform::ManualClock;
using platform::Tween;
using platform::Tweener;
using platform::TweenVars;

// A target with free-form numeric properties.
class Box : public platform::Object {
 public:
  platform::Value getProperty(const std::string& name) const override {
    auto it = props.find(name);
    return it == props.end() ? platform::Value() : platform::Value(it->second);
  }
  bool setProperty(const std::string& name, const platform::Value& value) override {
    // Writing an unknown name creates it, so hasProperty is true for it from then on.
    props[name] = value.toNumber();
    ++writes;
    return true;
  }
  bool hasProperty(const std::string& name) const override { return props.count(name) > 0; }
  // Throws for a name that is not there, where getProperty returns a default Value.
  double operator[](const std::string& name) const { return props.at(name); }

  std::map<std::string, double> props;
  int writes = 0;
};

class TweenerTest : public ::testing::Test {
 protected:
  // Ends leftovers without completing them, since onComplete lambdas capture locals of a test body
  // that has already returned.
  void TearDown() override { Tweener::killAll(false); }

  // Moves the clock to `ms` after the test began and runs one frame.
  void frameAt(double ms) {
    // The clock takes a step, not a time, so the difference is passed; a test has to call this
    // with times that never go back.
    clock.advance(ms - clock.now());
    MainLoop::instance().runFrame();
  }

  std::shared_ptr<Box> box(double x = 0, double y = 0) {
    auto b = std::make_shared<Box>();
    b->props = {{"x", x}, {"y", y}};
    return b;
  }

  TweenVars vars(std::vector<std::pair<std::string, double>> props) {
    TweenVars v;
    v.properties = std::move(props);
    return v;
  }

  ManualClock clock;
};

TEST(Ease, CurvesMeetTheirKnownValues) {
  struct Case {
    const char* name;
    double (*in)(double);
    double (*out)(double);
    double (*inOut)(double);
    double inAtHalf;
    bool inOutFromIn;  // back and elastic in-out use their own, stronger constants
  };
  // A power curve at half is 0.5 to its power, so quad gives 0.25 and quint 0.03125; sine gives 1
  // - cos 45° and circ 1 - sqrt(1 - 0.25). Back and elastic are negative there because they swing
  // below the start before they rise.
  const Case cases[] = {
      {"quad", Ease::quadIn, Ease::quadOut, Ease::quadInOut, 0.25, true},
      {"cubic", Ease::cubicIn, Ease::cubicOut, Ease::cubicInOut, 0.125, true},
      {"quart", Ease::quartIn, Ease::quartOut, Ease::quartInOut, 0.0625, true},
      {"quint", Ease::quintIn, Ease::quintOut, Ease::quintInOut, 0.03125, true},
      {"sine", Ease::sineIn, Ease::sineOut, Ease::sineInOut, 1 - std::sqrt(0.5), true},
      {"expo", Ease::expoIn, Ease::expoOut, Ease::expoInOut, 0.03125, true},
      {"circ", Ease::circIn, Ease::circOut, Ease::circInOut, 1 - std::sqrt(0.75), true},
      {"back", Ease::backIn, Ease::backOut, Ease::backInOut, -0.0876975, false},
      {"elastic", Ease::elasticIn, Ease::elasticOut, Ease::elasticInOut, -0.015625, false},
      {"bounce", Ease::bounceIn, Ease::bounceOut, Ease::bounceInOut, 0.234375, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto f : {c.in, c.out, c.inOut}) {
      EXPECT_NEAR(f(0), 0, 1e-12);
      EXPECT_NEAR(f(1), 1, 1e-12);
    }
    EXPECT_NEAR(c.in(0.5), c.inAtHalf, 1e-6);
    EXPECT_NEAR(c.inOut(0.5), 0.5, 1e-12);
    // Each out curve is its in curve turned about the middle.
    for (double u : {0.1, 0.3, 0.7, 0.9}) EXPECT_NEAR(c.out(u), 1 - c.in(1 - u), 1e-9) << u;
    // The in-out curve runs the in curve over the first half.
    if (c.inOutFromIn) {
      // For quad both sides are 0.08: the in curve at 0.4 is 0.16, and half of the way is left for
      // the second half.
      EXPECT_NEAR(c.inOut(0.2), c.in(0.4) / 2, 1e-9);
    }
  }
  EXPECT_DOUBLE_EQ(Ease::linear(0.3), 0.3);
  EXPECT_DOUBLE_EQ(Ease::quintOut(0.5), 1 - 1.0 / 32);
}

TEST_F(TweenerTest, DefaultEaseIsQuadraticOut) {
  auto b = box();
  Tweener::to(b, 1, vars({{"x", 100}}));
  frameAt(250);
  // Quadratic out is 1 - (1 - u)²: a quarter of the way in, 0.5625 of the distance is left, so x
  // is 43.75.
  EXPECT_DOUBLE_EQ((*b)["x"], 100 * (1 - 0.75 * 0.75));
  frameAt(500);
  EXPECT_DOUBLE_EQ((*b)["x"], 75);
  frameAt(900);
  EXPECT_NEAR((*b)["x"], 99, 1e-9);
  EXPECT_TRUE(Tweener::isTweening(b));
  // The frame that writes the end value also drops the tween, so no further frame is needed before
  // the count is zero.
  frameAt(1000);
  EXPECT_DOUBLE_EQ((*b)["x"], 100);
  EXPECT_FALSE(Tweener::isTweening(b));
  EXPECT_EQ(Tweener::count(), 0u);
}

TEST_F(TweenerTest, ToReadsStartValuesWhenItStartsAndNamedEaseApplies) {
  auto b = box(10);
  auto v = vars({{"x", 20}});
  v.ease = Ease::linear;
  v.delay = 0.5;
  Tweener::to(b, 1, v);
  b->props["x"] = 0;  // changed during the delay: the tween starts from here
  frameAt(400);
  EXPECT_EQ((*b)["x"], 0);
  frameAt(750);  // starts late, already 250 ms in
  // From 0 to 20, a quarter of the way, is 5. A start of 10 read when the tween was made would
  // give 12.5.
  EXPECT_DOUBLE_EQ((*b)["x"], 5);
  frameAt(1500);
  EXPECT_EQ((*b)["x"], 20);
}

TEST_F(TweenerTest, FromShowsStartValuesAtOnceThroughTheDelay) {
  auto b = box(300);
  auto v = vars({{"x", 0}});
  v.delay = 0.5;
  std::string log;
  v.onStart = [&] { log += "S"; };
  // The box's own 300 becomes the end and the given 0 the start. The start is written inside this
  // call, but onStart still waits for the delay to pass.
  Tweener::from(b, 1, v);
  EXPECT_EQ((*b)["x"], 0);
  frameAt(250);
  EXPECT_EQ((*b)["x"], 0);
  EXPECT_EQ(log, "");
  frameAt(1000);
  EXPECT_EQ(log, "S");
  // The delay took the first 500 ms, so the one-second run is half done here and quadratic out is
  // at 0.75.
  EXPECT_DOUBLE_EQ((*b)["x"], 300 * 0.75);
  frameAt(1500);
  EXPECT_EQ((*b)["x"], 300);
  EXPECT_FALSE(Tweener::isTweening(b));
}

TEST_F(TweenerTest, RepeatAndYoyoCountRuns) {
  struct Case {
    int repeat;
    bool yoyo;
    std::vector<std::pair<double, double>> samples;  // ms, x
    double endMs;
    double endX;
  };
  // Repeat counts the runs after the first, so a tween lasts repeat + 1 seconds here. With yoyo
  // each second run goes backwards: at 1750 ms it is 750 ms into the way back, at 25, and one
  // repeat ends at 0 while two end at 100.
  const Case cases[] = {
      {0, false, {{500, 50}}, 1000, 100},
      {1, false, {{500, 50}, {1500, 50}}, 2000, 100},
      {1, true, {{500, 50}, {1250, 75}, {1750, 25}}, 2000, 0},
      {2, true, {{1250, 75}, {2250, 25}}, 3000, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << " yoyo " << c.yoyo);
    // Each case counts its times from zero, so it gets a clock of its own. The engine is never
    // handed one; making it is what puts it in use.
    ManualClock local;
    auto b = box();
    auto v = vars({{"x", 100}});
    v.ease = Ease::linear;
    v.repeat = c.repeat;
    v.yoyo = c.yoyo;
    int completes = 0;
    v.onComplete = [&] { ++completes; };
    Tweener::to(b, 1, v);
    auto at = [&](double ms) {
      local.advance(ms - local.now());
      MainLoop::instance().runFrame();
    };
    for (auto [ms, x] : c.samples) {
      at(ms);
      EXPECT_NEAR((*b)["x"], x, 1e-9) << ms;
    }
    // Runs that ended earlier must not have completed the tween: onComplete belongs to the end of
    // the last run.
    at(c.endMs - 1);
    EXPECT_EQ(completes, 0);
    at(c.endMs);
    EXPECT_EQ((*b)["x"], c.endX);
    EXPECT_EQ(completes, 1);
    at(c.endMs + 1000);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenerTest, EndlessRepeatRunsUntilKilled) {
  auto b = box();
  auto v = vars({{"x", 100}});
  v.ease = Ease::linear;
  v.repeat = -1;
  Tweener::to(b, 1, v);
  // One frame may skip many runs: 100 whole runs pass and 500 ms of the next remain, so x is 50.
  frameAt(100500);
  EXPECT_DOUBLE_EQ((*b)["x"], 50);
  EXPECT_TRUE(Tweener::isTweening(b));
  // An endless tween has no last run to finish, yet killing it with completion still puts x at its
  // end value.
  Tweener::killTweensOf(b, true);
  EXPECT_EQ((*b)["x"], 100);
}

TEST_F(TweenerTest, CallbacksRunInOrderOnFrames) {
  auto b = box();
  std::string log;
  auto v = vars({{"x", 100}});
  v.onStart = [&] { log += "S"; };
  // Reads the box, not the tween, so the log also proves that the property is written before
  // onUpdate runs.
  v.onUpdate = [&] { log += "U" + platform::numberToText((*b)["x"]) + " "; };
  v.onComplete = [&] { log += "C"; };
  v.onKill = [&] { log += "K"; };
  Tweener::to(b, 1, v);
  EXPECT_EQ(log, "");  // nothing inside the call
  frameAt(0);
  frameAt(500);
  frameAt(1200);
  frameAt(1300);
  // The frame at 1200 ms is past the end and is held to 100, with its update before the
  // completion. The later frame adds nothing, and a tween that completes does not report onKill.
  EXPECT_EQ(log, "SU0 U75 U100 C");
}

TEST_F(TweenerTest, ZeroDurationCompletesOnTheFirstFrame) {
  auto b = box();
  std::string log;
  auto v = vars({{"x", 7}});
  v.onStart = [&] { log += "S"; };
  v.onUpdate = [&] { log += "U"; };
  v.onComplete = [&] { log += "C"; };
  Tweener::to(b, 0, v);
  // Even with no duration the call itself writes nothing; start, update and completion all wait
  // for the first frame.
  EXPECT_EQ((*b)["x"], 0);
  frameAt(0);
  EXPECT_EQ(log, "SUC");
  EXPECT_EQ((*b)["x"], 7);
}

TEST_F(TweenerTest, KillWithCompletionJumpsToTheEndInsideTheCall) {
  auto b = box();
  std::string log;
  auto v = vars({{"x", 100}, {"y", 50}});
  v.onComplete = [&] { log += "C"; };
  v.onKill = [&] { log += "K"; };
  Tweener::to(b, 1, v);
  frameAt(500);
  Tweener::killTweensOf(b, true);
  // Completion takes the place of the kill report: onComplete has run by the time the call
  // returns, and onKill does not run at all.
  EXPECT_EQ(log, "C");
  EXPECT_EQ((*b)["x"], 100);
  EXPECT_EQ((*b)["y"], 50);
  EXPECT_FALSE(Tweener::isTweening(b));
  frameAt(2000);
  EXPECT_EQ(log, "C");
}

TEST_F(TweenerTest, KillWithCompletionOfAWaitingTweenStartsItFirst) {
  auto b = box(10);
  std::string log;
  auto v = vars({{"x", 100}});
  v.delay = 5;
  v.onStart = [&] { log += "S"; };
  v.onComplete = [&] { log += "C"; };
  Tweener::to(b, 1, v);
  EXPECT_TRUE(Tweener::isTweening(b));
  Tweener::killTweensOf(b, true);
  // The delay of five seconds is cut short, but onStart still comes before onComplete, so a
  // callback pair stays matched.
  EXPECT_EQ(log, "SC");
  EXPECT_EQ((*b)["x"], 100);
}

TEST_F(TweenerTest, KillWithoutCompletionStopsWhereItIs) {
  auto b = box();
  auto other = box();
  std::string log;
  auto v = vars({{"x", 100}});
  v.onComplete = [&] { log += "C"; };
  v.onKill = [&] { log += "K"; };
  Tweener::to(b, 1, v);
  Tweener::to(other, 1, vars({{"x", 100}}));
  frameAt(500);
  // Without the second argument nothing is completed: x keeps the 75 of the last frame and onKill
  // runs inside the call.
  Tweener::killTweensOf(b);
  EXPECT_EQ(log, "K");
  EXPECT_EQ((*b)["x"], 75);
  EXPECT_FALSE(Tweener::isTweening(b));
  EXPECT_TRUE(Tweener::isTweening(other));
  frameAt(2000);
  EXPECT_EQ((*b)["x"], 75);
  EXPECT_EQ((*other)["x"], 100);
  EXPECT_EQ(log, "K");
}

TEST_F(TweenerTest, NewTweenTakesOverTheSharedProperties) {
  auto b = box();
  std::string log;
  auto first = vars({{"x", 100}, {"y", 100}});
  first.ease = Ease::linear;
  first.onComplete = [&] { log += "1C"; };
  first.onKill = [&] { log += "1K"; };
  auto older = Tweener::to(b, 1, first);
  frameAt(500);
  auto second = vars({{"x", 0}});
  second.ease = Ease::linear;
  second.onComplete = [&] { log += "2C"; };
  Tweener::to(b, 1, second);
  // The older tween steps first in the frame, so the second starts from x 60 and takes x over.
  frameAt(600);
  EXPECT_EQ(older->properties(), std::vector<std::string>{"y"});
  // The second tween's time counts from the call at 500 ms, not from its first frame, so it is
  // already a tenth of the way from 60 to 0: 54.
  EXPECT_DOUBLE_EQ((*b)["x"], 54);
  EXPECT_DOUBLE_EQ((*b)["y"], 60);
  frameAt(1000);
  // The older tween lost x but still had y, so it ran on to its normal completion and was not
  // killed.
  EXPECT_EQ(log, "1C");
  EXPECT_DOUBLE_EQ((*b)["x"], 30);
  EXPECT_EQ((*b)["y"], 100);
  frameAt(1500);
  EXPECT_EQ((*b)["x"], 0);
  EXPECT_EQ(log, "1C2C");
}

TEST_F(TweenerTest, TweenLeftWithNoPropertyIsKilledWithoutCompleting) {
  auto b = box();
  std::string log;
  auto first = vars({{"x", 100}});
  first.onComplete = [&] { log += "1C"; };
  first.onKill = [&] { log += "1K"; };
  auto older = Tweener::to(b, 1, first);
  frameAt(100);
  // About 19, from 100 * (1 - 0.9²). The from-tween made next takes this current value as its end.
  double before = (*b)["x"];
  Tweener::from(b, 1, vars({{"x", 500}}));  // a from-tween takes over when it is made
  EXPECT_EQ(log, "1K");
  EXPECT_EQ(older->state(), Tween::State::Killed);
  EXPECT_EQ((*b)["x"], 500);
  // A waiting tween has taken nothing over yet and keeps its properties.
  auto waiting = vars({{"x", 1}});
  waiting.delay = 10;
  auto later = Tweener::to(b, 1, waiting);
  frameAt(1100);
  EXPECT_EQ((*b)["x"], before);  // the from-tween ran to its end undisturbed
  EXPECT_EQ(later->state(), Tween::State::Waiting);
  EXPECT_EQ(log, "1K");
}

TEST_F(TweenerTest, TargetThatDiesMidTweenEndsItQuietly) {
  auto b = box();
  std::weak_ptr<Box> watch = b;
  std::string log;
  auto v = vars({{"x", 100}});
  v.onComplete = [&] { log += "C"; };
  v.onKill = [&] { log += "K"; };
  // The handle is kept so that the state can still be read after the engine has dropped the tween.
  auto tween = Tweener::to(b, 1, v);
  frameAt(300);
  b.reset();
  EXPECT_TRUE(watch.expired());  // the engine does not keep it alive
  frameAt(400);
  // A target that is gone counts as a kill, not a completion.
  EXPECT_EQ(log, "K");
  EXPECT_EQ(tween->state(), Tween::State::Killed);
  EXPECT_EQ(Tweener::count(), 0u);
}

TEST_F(TweenerTest, CallbacksMayChainAndKillTweens) {
  auto b = box();
  std::string log;
  auto second = vars({{"x", 0}});
  second.onStart = [&] { log += "2S"; };
  auto first = vars({{"x", 100}});
  // Copies `second` as it stands, so its onStart has to be set before this line; the box and the
  // log are shared by reference.
  first.onComplete = [&, second] {
    log += "1C";
    Tweener::to(b, 1, second);
  };
  Tweener::to(b, 1, first);
  frameAt(1000);
  // The chained tween was added in the middle of this frame and does not start until the next,
  // hence no "2S" yet.
  EXPECT_EQ(log, "1C");
  EXPECT_TRUE(Tweener::isTweening(b));
  frameAt(1100);
  EXPECT_EQ(log, "1C2S");

  // A tween whose onUpdate kills it with completion completes once.
  auto c = box();
  int completes = 0;
  auto self = vars({{"x", 10}});
  // The kill arrives during the tween's own step, so the rest of that step must not complete it a
  // second time.
  self.onUpdate = [&] { Tweener::killTweensOf(c, true); };
  self.onComplete = [&] { ++completes; };
  Tweener::to(c, 1, self);
  frameAt(1200);
  frameAt(1300);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ((*c)["x"], 10);
}

TEST_F(TweenerTest, NullTargetMakesNoTween) {
  // A null target gives a null handle instead of an error, and killing by a null target does
  // nothing.
  EXPECT_EQ(Tweener::to(nullptr, 1, vars({{"x", 1}})), nullptr);
  EXPECT_FALSE(Tweener::isTweening(nullptr));
  Tweener::killTweensOf(nullptr, true);
  EXPECT_EQ(Tweener::count(), 0u);
}

}  // namespace
