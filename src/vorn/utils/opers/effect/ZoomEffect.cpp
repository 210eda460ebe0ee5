/*
 * Scales a target while keeping one point fixed in its parent's space. execute() reads the
 * target's current place and scale, adds the end values to params() and leaves the tween to the
 * base.
 */
#include "vorn/utils/opers/effect/ZoomEffect.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace vorn::utils::opers::effect {

ZoomEffect::ZoomEffect(platform::ObjectPtr target, std::optional<platform::Point> center,
                       double scale, int duration, platform::TweenVars params, bool invert,
                       platform::Value clearTarget)
    : TweenOper(std::move(target), duration, std::move(params), invert, std::move(clearTarget)),
      center_(center),
      scale_(scale) {}

platform::Point ZoomEffect::centerOf(const platform::Object& target) const {
  // A given center has to be in the parent's coordinates, like x and y.
  if (center_) return *center_;
  auto display = dynamic_cast<const platform::DisplayObject*>(&target);
  if (!display) return {};
  // Without a parent, global space is the parent's space.
  auto parent = display->parent();
  platform::Rectangle bounds = display->getBounds(parent.get());
  return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

void ZoomEffect::execute() {
  if (const auto& target = tweenTarget()) {
    double x = target->getProperty("x").toNumber();
    double y = target->getProperty("y").toNumber();
    double sx = target->getProperty("scaleX").toNumber();
    double sy = target->getProperty("scaleY").toNumber();
    platform::Point c = centerOf(*target);
    auto& properties = params().properties;
    properties.emplace_back("scaleX", scale_);
    properties.emplace_back("scaleY", scale_);
    // Distances from the center grow by scale_ / sx. With x 100, c.x 150, sx 1 and scale_ 2 this
    // gives 100 + (-50) * 1 / 1 = 50: the center was 50 right of x, is now 100 right of it, and so
    // stays at 150.
    properties.emplace_back("x", x + (x - c.x) * (scale_ - sx) / sx);
    properties.emplace_back("y", y + (y - c.y) * (scale_ - sy) / sy);
  }
  TweenOper::execute();
}

}  // namespace vorn::utils::opers::effect
