#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/Ease.h"

namespace platform {

// What a tween animates and how. Durations and delays are in seconds, as the engine takes them.
struct TweenVars {
  // Named numeric properties and the values to tween them to (Tweener::to) or from
  // (Tweener::from). A name given twice counts once, with its last value.
  std::vector<std::pair<std::string, double>> properties;
  // Seconds between the call and the start.
  double delay = 0;
  // Empty means the default, Ease::quadOut.
  EaseFunction ease = Ease::quadOut;
  // Runs after the first one; a negative count repeats until the tween is killed.
  int repeat = 0;
  // Every second run goes back from the end values to the start values.
  bool yoyo = false;

  // At the start (after the delay), before the first values are set.
  std::function<void()> onStart;
  // After every step that set values, the last one included.
  std::function<void()> onUpdate;
  // Once, after the last values were set.
  std::function<void()> onComplete;
  // Once, when the tween ends without completing: killed without completion, its last property
  // taken over by a newer tween, or its target gone. Exactly one of onComplete and onKill runs.
  std::function<void()> onKill;
};

}  // namespace platform
