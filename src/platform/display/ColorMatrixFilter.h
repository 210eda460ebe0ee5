#pragma once

#include <array>
#include <vector>

#include "platform/display/BitmapFilter.h"

namespace platform {

// Each of red, green, blue and alpha becomes a weighted sum of the four plus an offset: four
// rows of five values (weights of R, G, B, A, then the offset in 0-255 units), on straight
// colours.
class ColorMatrixFilter : public BitmapFilter {
 public:
  using Matrix = std::array<double, 20>;
  static constexpr Matrix IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  explicit ColorMatrixFilter(const Matrix& matrix = IDENTITY) : matrix_(matrix) {}
  // Values past the twentieth are ignored; missing ones are taken from the identity.
  explicit ColorMatrixFilter(const std::vector<double>& values);
  std::string className() const override { return "platform::ColorMatrixFilter"; }

  const Matrix& matrix() const { return matrix_; }
  void setMatrix(const Matrix& m) { matrix_ = m; }

  std::shared_ptr<BitmapFilter> clone() const override;
  bool equals(const BitmapFilter& other) const override;
  bool operator==(const ColorMatrixFilter& other) const { return equals(other); }
  void apply(BitmapData& picture) const override;

 private:
  Matrix matrix_;
};

}  // namespace platform
