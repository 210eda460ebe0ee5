#pragma once

#include <memory>

#include "platform/tween/TweenVars.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/display/Sprite.h"

namespace cc::vyx::velisse::utils {

// Tweens a display object with the platform's engine (seconds; quadratic ease-out unless vars
// say otherwise) and removes it (detach and dispose) when the tween ends. The removal happens
// even when nobody keeps this object; dispose() stops it. The target is not kept alive.
class TweenUtil : public vorn::core::basic::IObject {
 public:
  using SpritePtr = std::shared_ptr<vorn::display::Sprite>;

  // The completion callback of `vars` is replaced by the removal.
  TweenUtil(const SpritePtr& target, double duration, platform::TweenVars vars);
  ~TweenUtil() override = default;

  static std::shared_ptr<TweenUtil> toRemove(const SpritePtr& target, double duration,
                                             platform::TweenVars vars);

  // Kills every tween of the target and forgets it, so nothing is removed later.
  void dispose() override;

 private:
  struct State {
    std::weak_ptr<vorn::display::Sprite> target;
  };
  // Shared with the completion callback, which outlives this object when nobody keeps it.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

using TweenUtilPtr = std::shared_ptr<TweenUtil>;

}  // namespace cc::vyx::velisse::utils
