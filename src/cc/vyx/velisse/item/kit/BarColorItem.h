#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/BarItem.h"

namespace cc::vyx::velisse::item {

// A bar of two filled rectangles, with an optional light band along the top and dark band along
// the bottom (each 30 % of the height, cut to whole pixels) over both.
class BarColorItem : public BarItem {
 public:
  BarColorItem(double w, double h, std::uint32_t color, std::uint32_t bcolor = 0x0000FF,
               bool top = false, bool botton = false);

  std::string className() const override { return "cc.vyx.velisse.item::BarColorItem"; }

  void setColor(std::uint32_t rgb);
  void setBackColor(std::uint32_t rgb);
  std::uint32_t color() const { return color_; }
  std::uint32_t backColor() const { return backColor_; }
  // Tweens the percent to the limited value over a second, then sends "complete"; the current
  // percent again is ignored.
  void setToPercent(std::int32_t value) override;
  void play();

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  void dispose() override;

 private:
  double w_;
  double h_;
  std::uint32_t color_;
  std::uint32_t backColor_;
  bool top_;
  bool botton_;
  std::int32_t target_ = 0;
};

using BarColorItemPtr = std::shared_ptr<BarColorItem>;

}  // namespace cc::vyx::velisse::item
