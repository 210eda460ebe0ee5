#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/tween/TweenVars.h"
#include "vorn/utils/opers/ITarget.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Tweens a target on the platform's tweening engine and ends when the tween does.
//
// Starting stops every running tween of the target first: with clearTarget the boolean true or
// the number 1 they jump to their end values and complete (so the operations waiting on them
// end with result()); otherwise they stop where they are and the operations waiting on them
// end with fault(), so no queue waits for ever on a tween that will not complete. The same
// holds when a later tween takes over every property this one animates.
//
// The operation owns the tween's onComplete and onKill callbacks; those in `params` are
// replaced. Unless params names an ease, the engine's quadratic ease-out applies.
class TweenOper : public Oper, public ITarget {
 public:
  // `duration` in milliseconds; `tweenType` "to" tweens to the values of params, "from" from
  // them back to the target's current values.
  explicit TweenOper(platform::ObjectPtr target = nullptr, int duration = 100,
                     platform::TweenVars params = {}, bool invert = false,
                     platform::Value clearTarget = 0, bool immediately = false,
                     std::string tweenType = "to");

  std::string className() const override { return "vorn.utils.opers::TweenOper"; }

  void execute() override;
  void dispose() override;

  platform::Value target() const override { return platform::Value(tweenTarget_); }
  void setTarget(const platform::Value& target) override { tweenTarget_ = target.toObject(); }

  // Seconds, as the engine takes them.
  double duration() const { return duration_; }
  platform::TweenVars& params() { return params_; }
  const platform::TweenVars& params() const { return params_; }
  // Kept for the engine's sake; the platform engine has no use for it.
  bool invert() const { return invert_; }
  const platform::Value& clearTarget() const { return clearTarget_; }
  const std::string& tweenType() const { return tweenType_; }

 protected:
  // Whether running tweens of the target are completed rather than stopped.
  bool completesRunning() const;
  // What the tween animates.
  const platform::ObjectPtr& tweenTarget() const { return tweenTarget_; }
  void setTweenTarget(platform::ObjectPtr target) { tweenTarget_ = std::move(target); }

 private:
  void startTween();

  platform::ObjectPtr tweenTarget_;
  double duration_;
  platform::TweenVars params_;
  bool invert_;
  platform::Value clearTarget_;
  std::string tweenType_;
};

}  // namespace vorn::utils::opers
