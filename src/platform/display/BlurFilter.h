#pragma once

#include "platform/core/Value.h"
#include "platform/display/BitmapFilter.h"

namespace platform {

// A box blur of `quality` passes (0 to 15), `blurX` wide across and `blurY` high down (0 to
// 255 pixels each).
class BlurFilter : public BitmapFilter {
 public:
  explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);
  std::string className() const override { return "platform::BlurFilter"; }

  double blurX() const { return blurX_; }
  void setBlurX(double v);
  double blurY() const { return blurY_; }
  void setBlurY(double v);
  int quality() const { return quality_; }
  void setQuality(int v);

  std::shared_ptr<BitmapFilter> clone() const override;
  bool equals(const BitmapFilter& other) const override;
  bool operator==(const BlurFilter& other) const { return equals(other); }
  FilterPadding padding() const override;
  void apply(BitmapData& picture) const override;

  // "blurX", "blurY", "quality".
  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  double blurX_;
  double blurY_;
  int quality_;
};

}  // namespace platform
