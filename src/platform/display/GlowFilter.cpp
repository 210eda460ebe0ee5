/*
 * Holds the settings of a glow and hands them to PixelFilters, which works on the pixels. Numeric
 * settings are brought into range on the way in, by the constructor, the setters and the by-name
 * access alike, so apply(), padding() and equals() work with stored values as they are. The
 * by-name access covers the same fields and passes unknown names to the base class.
 */
#include "platform/display/GlowFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PixelFilters.h"

namespace platform {

namespace {

double clampTo(double v, double high) {
  // NaN is caught first because it compares false with both limits, so std::clamp would let it
  // through.
  return std::isnan(v) ? 0 : std::clamp(v, 0.0, high);
}
int clampQuality(double v) {
  // Clamps before converting, which keeps the conversion in range, and drops the fraction: 2.9
  // becomes 2 and 20 becomes 15.
  return static_cast<int>(clampTo(v, 15));
}

}  // namespace

GlowFilter::GlowFilter(std::uint32_t color, double alpha, double blurX, double blurY,
                       double strength, int quality, bool inner, bool knockout)
    : color_(color & 0xFFFFFF),
      alpha_(clampTo(alpha, 1)),
      blurX_(clampTo(blurX, 255)),
      blurY_(clampTo(blurY, 255)),
      strength_(clampTo(strength, 255)),
      quality_(clampQuality(quality)),
      inner_(inner),
      knockout_(knockout) {}

void GlowFilter::setAlpha(double v) {
  alpha_ = clampTo(v, 1);
}
void GlowFilter::setBlurX(double v) {
  blurX_ = clampTo(v, 255);
}
void GlowFilter::setBlurY(double v) {
  blurY_ = clampTo(v, 255);
}
void GlowFilter::setStrength(double v) {
  strength_ = clampTo(v, 255);
}
void GlowFilter::setQuality(int v) {
  quality_ = clampQuality(v);
}

std::shared_ptr<BitmapFilter> GlowFilter::clone() const {
  return std::make_shared<GlowFilter>(color_, alpha_, blurX_, blurY_, strength_, quality_, inner_,
                                      knockout_);
}

bool GlowFilter::equals(const BitmapFilter& other) const {
  // A filter of another kind gives null here and so compares as different. The numbers are
  // compared exactly.
  auto* o = dynamic_cast<const GlowFilter*>(&other);
  return o && o->color_ == color_ && o->alpha_ == alpha_ && o->blurX_ == blurX_ &&
         o->blurY_ == blurY_ && o->strength_ == strength_ && o->quality_ == quality_ &&
         o->inner_ == inner_ && o->knockout_ == knockout_;
}

FilterPadding GlowFilter::padding() const {
  // An inner glow stays within the shape's edges and needs no extra room around the picture.
  if (inner_) return {};
  int x = PixelFilters::blurPadding(blurX_, quality_);
  int y = PixelFilters::blurPadding(blurY_, quality_);
  return {x, y, x, y};
}

void GlowFilter::apply(BitmapData& picture) const {
  PixelSpan span{picture.mutablePixels().data(), picture.width(), picture.height()};
  // The pixel store must hold exactly width times height entries; otherwise the picture is left
  // untouched and no change is reported.
  if (span.size() != picture.pixels().size()) return;
  PixelFilters::glow(span,
                     {color_, alpha_, blurX_, blurY_, strength_, quality_, inner_, knockout_});
  picture.markChanged();
}

Value GlowFilter::getProperty(const std::string& name) const {
  if (name == "color") return static_cast<double>(color_);
  if (name == "alpha") return alpha_;
  if (name == "blurX") return blurX_;
  if (name == "blurY") return blurY_;
  if (name == "strength") return strength_;
  if (name == "quality") return quality_;
  if (name == "inner") return inner_;
  if (name == "knockout") return knockout_;
  return BitmapFilter::getProperty(name);
}

bool GlowFilter::setProperty(const std::string& name, const Value& value) {
  double n = value.toNumber();
  if (name == "color") {
    // Goes through a signed 64-bit integer because converting a negative double straight to
    // unsigned is undefined. So -1 wraps to 0xFFFFFFFF, and setColor() keeps 0xFFFFFF.
    setColor(std::isnan(n) ? 0 : static_cast<std::uint32_t>(static_cast<std::int64_t>(n)));
  } else if (name == "alpha") {
    setAlpha(n);
  } else if (name == "blurX") {
    setBlurX(n);
  } else if (name == "blurY") {
    setBlurY(n);
  } else if (name == "strength") {
    setStrength(n);
  } else if (name == "quality") {
    // Clamps the double directly. setQuality() takes an int, and converting NaN or 1e12 to int
    // first would be undefined; here they give 0 and 15.
    quality_ = clampQuality(n);
  } else if (name == "inner") {
    inner_ = value.toBool();
  } else if (name == "knockout") {
    knockout_ = value.toBool();
  } else {
    return BitmapFilter::setProperty(name, value);
  }
  return true;
}

bool GlowFilter::hasProperty(const std::string& name) const {
  for (const char* known :
       {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"})
    if (name == known) return true;
  return BitmapFilter::hasProperty(name);
}

}  // namespace platform
