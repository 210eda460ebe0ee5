#pragma once

#include <optional>

#include "platform/geom/Point.h"
#include "vorn/utils/opers/TweenOper.h"

namespace vorn::utils::opers::effect {

// Scales a target to `scale` about a point that stays in place: at the start, with the target
// at (x, y) and scale (sx, sy), it tweens scaleX and scaleY to `scale` and x to
// x + (x - center.x) * (scale - sx) / sx (y likewise), with whatever else params holds.
// Without a center, the centre of the target's bounds in its parent's space is used.
class ZoomEffect : public TweenOper {
 public:
  explicit ZoomEffect(platform::ObjectPtr target = nullptr,
                      std::optional<platform::Point> center = std::nullopt, double scale = 1,
                      int duration = 100, platform::TweenVars params = {}, bool invert = false,
                      platform::Value clearTarget = 0);

  std::string className() const override { return "vorn.utils.opers.effect::ZoomEffect"; }

  void execute() override;

  const std::optional<platform::Point>& center() const { return center_; }
  double scale() const { return scale_; }

 private:
  platform::Point centerOf(const platform::Object& target) const;

  std::optional<platform::Point> center_;
  double scale_;
};

}  // namespace vorn::utils::opers::effect
