/*
 * Hands a target to the tweening engine and turns the tween's callbacks into the operation's end:
 * onComplete calls result(), onKill calls fault().
 */
#include "vorn/utils/opers/TweenOper.h"

#include "platform/tween/Tweener.h"

namespace vorn::utils::opers {

// Milliseconds become seconds: 100 gives 0.1, where an integer division would give 0.
TweenOper::TweenOper(platform::ObjectPtr target, int duration, platform::TweenVars params,
                     bool invert, platform::Value clearTarget, bool immediately,
                     std::string tweenType)
    : tweenTarget_(std::move(target)),
      duration_(duration / 1000.0),
      params_(std::move(params)),
      invert_(invert),
      clearTarget_(std::move(clearTarget)),
      tweenType_(std::move(tweenType)) {
  setImmediately(immediately);
}

bool TweenOper::completesRunning() const {
  if (clearTarget_.isBool()) return clearTarget_.toBool();
  return clearTarget_.isNumber() && clearTarget_.toNumber() == 1;
}

void TweenOper::execute() {
  auto hold = self();
  Oper::execute();
  startTween();
}

void TweenOper::startTween() {
  // Held locally, since a callback of a tween stopped below may dispose this operation.
  auto target = tweenTarget_;
  if (!target) return;
  // Has to come before the new tween, which it would otherwise stop as well.
  platform::Tweener::killTweensOf(target, completesRunning());
  // params_ belongs to the operation, so a strong capture would make it keep itself alive.
  std::weak_ptr<Oper> weak = self();
  params_.onComplete = [weak] {
    if (auto oper = weak.lock()) oper->result();
  };
  params_.onKill = [weak] {
    if (auto oper = weak.lock()) oper->fault();
  };
  if (tweenType_ == "from") {
    platform::Tweener::from(target, duration_, params_);
  } else {
    platform::Tweener::to(target, duration_, params_);
  }
}

void TweenOper::dispose() {
  // A tween under way keeps running; it only holds this operation weakly.
  tweenTarget_.reset();
  Oper::dispose();
}

}  // namespace vorn::utils::opers
