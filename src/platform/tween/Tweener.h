#pragma once

#include <memory>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/tween/Tween.h"

namespace platform {

// The runtime's tweening engine. Tweens step once per frame in the main loop's Tweens phase on
// Clock::monotonicMs, so tests drive them with a ManualClock and MainLoop::runFrame. Callbacks
// run only in that phase, except those of kills (and of completions forced by killTweensOf),
// which run inside the call that ended the tween: killTweensOf, killAll, Tween::kill, or from()
// when the new tween takes the last property of another.
//
// A tween takes its properties over when it starts (a from-tween: when it is made): every other
// started tween of the same target stops animating them, and one left with no property is
// killed (its onKill runs).
class Tweener {
 public:
  Tweener() = delete;

  // Tweens the target's properties from their values at the start to the given ones. Nothing
  // (and no tween) for a null target.
  static TweenPtr to(const std::shared_ptr<Object>& target, double seconds, TweenVars vars);
  // Sets the target's properties to the given values at once and tweens them back to the values
  // they had at the call.
  static TweenPtr from(const std::shared_ptr<Object>& target, double seconds, TweenVars vars);

  // Ends every tween of the target, waiting ones included: with `complete` each jumps to its
  // final values and its onComplete runs; without, each stops where it is and its onKill runs.
  static void killTweensOf(const std::shared_ptr<Object>& target, bool complete = false);
  // The same for every tween of every target.
  static void killAll(bool complete = false);
  // True while the target has a tween waiting for its delay or running.
  static bool isTweening(const std::shared_ptr<Object>& target);
  static std::vector<TweenPtr> tweensOf(const std::shared_ptr<Object>& target);
  static std::size_t count();

 private:
  friend class Tween;
  struct Engine {
    std::vector<TweenPtr> live;
    MainLoop::HookId hook = 0;
  };
  static Engine& engine();
  static TweenPtr make(const std::shared_ptr<Object>& target, double seconds, TweenVars vars,
                       bool fromValues);
  static void stepAll();
  static void remove(const Tween* tween);
  // `owner` takes `names` over from every other started tween of its target.
  static void overwrite(const Tween& owner);
};

}  // namespace platform
