#include "cc/vyx/velisse/utils/TweenUtil.h"

#include "platform/tween/Tweener.h"

namespace cc::vyx::velisse::utils {

TweenUtil::TweenUtil(const SpritePtr& target, double duration, platform::TweenVars vars) {
  state_->target = target;
  // The tween holds the state, so the removal runs even when nobody keeps this object; the state
  // holds the target only weakly.
  vars.onComplete = [state = state_] {
    auto kept = state->target.lock();
    state->target.reset();
    if (kept) kept->remove();
  };
  platform::Tweener::to(target, duration, std::move(vars));
}

std::shared_ptr<TweenUtil> TweenUtil::toRemove(const SpritePtr& target, double duration,
                                               platform::TweenVars vars) {
  return std::make_shared<TweenUtil>(target, duration, std::move(vars));
}

void TweenUtil::dispose() {
  auto target = state_->target.lock();
  state_->target.reset();
  if (target) platform::Tweener::killTweensOf(target);
}

}  // namespace cc::vyx::velisse::utils
