/*
 * Keeps the settings of a blur and runs it on a picture in place through PixelFilters. The
 * constructor, the setters and the named properties pass their values through the same two clamps,
 * so padding() and apply() use the stored numbers without checking them again. Property names it
 * does not know go on to BitmapFilter.
 */
#include "platform/display/BlurFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PixelFilters.h"

namespace platform {

namespace {

// NaN is tested first because it compares false with both limits and would come through std::clamp
// unchanged.
double clampBlur(double v) {
  return std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0);
}
// Clamping precedes the cast, since casting a double outside the int range is undefined. Fractions
// are cut off: 2.9 gives 2, and 40 gives 15.
int clampQuality(double v) {
  return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, 0.0, 15.0));
}

}  // namespace

BlurFilter::BlurFilter(double blurX, double blurY, int quality)
    : blurX_(clampBlur(blurX)), blurY_(clampBlur(blurY)), quality_(clampQuality(quality)) {}

void BlurFilter::setBlurX(double v) {
  blurX_ = clampBlur(v);
}
void BlurFilter::setBlurY(double v) {
  blurY_ = clampBlur(v);
}
void BlurFilter::setQuality(int v) {
  quality_ = clampQuality(v);
}

std::shared_ptr<BitmapFilter> BlurFilter::clone() const {
  return std::make_shared<BlurFilter>(blurX_, blurY_, quality_);
}

bool BlurFilter::equals(const BitmapFilter& other) const {
  auto* o = dynamic_cast<const BlurFilter*>(&other);
  return o && o->blurX_ == blurX_ && o->blurY_ == blurY_ && o->quality_ == quality_;
}

FilterPadding BlurFilter::padding() const {
  int x = PixelFilters::blurPadding(blurX_, quality_);
  int y = PixelFilters::blurPadding(blurY_, quality_);
  return {x, y, x, y};
}

void BlurFilter::apply(BitmapData& picture) const {
  PixelSpan span{picture.mutablePixels().data(), picture.width(), picture.height()};
  // Returns before blurring or marking the picture changed when the span and the pixel storage
  // disagree in size.
  if (span.size() != picture.pixels().size()) return;
  PixelFilters::blur(span, blurX_, blurY_, quality_);
  picture.markChanged();
}

Value BlurFilter::getProperty(const std::string& name) const {
  if (name == "blurX") return blurX_;
  if (name == "blurY") return blurY_;
  if (name == "quality") return quality_;
  return BitmapFilter::getProperty(name);
}

bool BlurFilter::setProperty(const std::string& name, const Value& value) {
  if (name == "blurX") {
    setBlurX(value.toNumber());
  } else if (name == "blurY") {
    setBlurY(value.toNumber());
  } else if (name == "quality") {
    // Clamps the number directly, because setQuality takes an int and would convert it before its
    // range is checked.
    quality_ = clampQuality(value.toNumber());
  } else {
    return BitmapFilter::setProperty(name, value);
  }
  return true;
}

bool BlurFilter::hasProperty(const std::string& name) const {
  return name == "blurX" || name == "blurY" || name == "quality" || BitmapFilter::hasProperty(name);
}

}  // namespace platform
