/*
 * Recolours a picture in place with a matrix of twenty numbers, marking it changed afterwards so
 * that users of its version notice.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>

#include "platform/display/BitmapData.h"
#include "platform/display/PixelFilters.h"

namespace platform {

// Starting from the identity lets a short list replace only the leading entries: five values set
// the red row, and an empty list changes nothing.
ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& values) : matrix_(IDENTITY) {
  std::copy_n(values.begin(), std::min(values.size(), matrix_.size()), matrix_.begin());
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const {
  return std::make_shared<ColorMatrixFilter>(matrix_);
}

bool ColorMatrixFilter::equals(const BitmapFilter& other) const {
  auto* o = dynamic_cast<const ColorMatrixFilter*>(&other);
  return o && o->matrix_ == matrix_;
}

void ColorMatrixFilter::apply(BitmapData& picture) const {
  PixelSpan span{picture.mutablePixels().data(), picture.width(), picture.height()};
  if (span.size() != picture.pixels().size()) return;
  PixelFilters::colorMatrix(span, matrix_);
  picture.markChanged();
}

}  // namespace platform
