/*
 * Checks a tween that removes its target from the display list when it ends. Each test starts
 * TweenUtil::toRemove on a child sprite and steps a manual clock through absolute times, one frame
 * each. The target must go at the end, stay if the tween is disposed earlier, and never be kept
 * alive by the tween.
 */
#include "cc/vyx/velisse/utils/TweenUtil.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/tween/Tweener.h"

using cc::vyx::velisse::utils::TweenUtil;
using platform::MainLoop;

namespace {

class GameTween : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = std::make_shared<vorn::display::Sprite>();
    target_ = std::make_shared<vorn::display::Sprite>();
    parent_->addChild(target_);
  }
  // Tweens live in a global Tweener, so those still running would carry over into the next test.
  void TearDown() override { platform::Tweener::killAll(false); }

  void frameAt(double ms) {
    // Takes an absolute time and advances the clock by the difference, so times must not go
    // backwards within a test.
    clock_.advance(ms - clock_.now());
    MainLoop::instance().runFrame();
  }
  static platform::TweenVars fadeOut() {
    platform::TweenVars vars;
    vars.properties = {{"alpha", 0}};
    return vars;
  }

  platform::ManualClock clock_;
  std::shared_ptr<vorn::display::Sprite> parent_;
  std::shared_ptr<vorn::display::Sprite> target_;
};

}  // namespace

TEST_F(GameTween, RemovesTheTargetAtTheEndThoughNobodyKeepsIt) {
  auto vars = fadeOut();
  bool given = false;
  // The caller's own onComplete is not called: the tween uses the end for the removal.
  vars.onComplete = [&] { given = true; };
  TweenUtil::toRemove(target_, 0.2, vars);
  // The first frame sets the start, so later times count from 0 and the 0.2 seconds end at 200.
  frameAt(0);
  frameAt(100);
  // Seconds, eased out: half the time covers three quarters of the way.
  EXPECT_NEAR(target_->alpha(), 0.25, 0.01);
  EXPECT_EQ(target_->parent(), parent_);
  frameAt(250);
  EXPECT_FALSE(target_->parent());
  EXPECT_TRUE(target_->disposeed());
  EXPECT_FALSE(given);
}

TEST_F(GameTween, DisposedBeforeTheEndLeavesTheTarget) {
  auto tween = TweenUtil::toRemove(target_, 0.2, fadeOut());
  frameAt(0);
  frameAt(100);
  tween->dispose();
  // Disposing twice must do no more than disposing once.
  tween->dispose();
  frameAt(300);
  EXPECT_EQ(target_->parent(), parent_);
  EXPECT_FALSE(target_->disposeed());
  EXPECT_FALSE(platform::Tweener::isTweening(target_));
}

TEST_F(GameTween, KeepsNoTargetAlive) {
  std::weak_ptr<vorn::display::Sprite> weak = target_;
  auto tween = TweenUtil::toRemove(target_, 0.2, fadeOut());
  parent_->removeChild(target_);
  target_.reset();
  // The parent and the fixture have let go, so a strong reference inside the tween would show
  // here. The frames and the dispose below then run with the target already gone.
  EXPECT_TRUE(weak.expired());
  frameAt(0);
  frameAt(300);
  tween->dispose();
}
