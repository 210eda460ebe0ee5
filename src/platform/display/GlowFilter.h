#pragma once

#include <cstdint>

#include "platform/core/Value.h"
#include "platform/display/BitmapFilter.h"

namespace platform {

// A blurred copy of the object's shape in one colour, drawn under the object (outer) or inside
// its edges (inner); `knockout` leaves only the glow. `strength` (0 to 255) multiplies the
// blurred coverage, so a high strength makes a hard outline.
class GlowFilter : public BitmapFilter {
 public:
  explicit GlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6,
                      double blurY = 6, double strength = 2, int quality = 1, bool inner = false,
                      bool knockout = false);
  std::string className() const override { return "platform::GlowFilter"; }

  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  double blurX() const { return blurX_; }
  void setBlurX(double v);
  double blurY() const { return blurY_; }
  void setBlurY(double v);
  double strength() const { return strength_; }
  void setStrength(double v);
  int quality() const { return quality_; }
  void setQuality(int v);
  bool inner() const { return inner_; }
  void setInner(bool v) { inner_ = v; }
  bool knockout() const { return knockout_; }
  void setKnockout(bool v) { knockout_ = v; }

  std::shared_ptr<BitmapFilter> clone() const override;
  bool equals(const BitmapFilter& other) const override;
  bool operator==(const GlowFilter& other) const { return equals(other); }
  FilterPadding padding() const override;
  void apply(BitmapData& picture) const override;

  // "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout".
  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  std::uint32_t color_;
  double alpha_;
  double blurX_;
  double blurY_;
  double strength_;
  int quality_;
  bool inner_;
  bool knockout_;
};

}  // namespace platform
