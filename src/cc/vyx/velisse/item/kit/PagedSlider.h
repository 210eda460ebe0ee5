#pragma once

#include <cstdint>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "platform/geom/Rectangle.h"

namespace cc::vyx::velisse::item {

// A horizontal page slider with its page dots, as the paged popups lay them out: yellow dots 35
// apart on a line of their own, centred across the popup, following the page the slider comes to
// rest on. Empty until made with an owner.
class PagedSlider {
 public:
  static constexpr std::uint32_t DOT_COLOR = 0xFFD500;
  static constexpr int DOT_SPACING = 35;

  PagedSlider() = default;
  // Adds to `owner` the slider showing `view` at (x, y), then the dots at `dotsY`, centred across
  // `ownerWidth`.
  PagedSlider(Item& owner, double ownerWidth, const platform::Rectangle& view, double x, double y,
              double dotsY);

  // The slider and the dots take the count; the dots centre again.
  void setCount(int pages);

  const SlideItemPtr& slider() const { return slider_; }
  const PagesBarPtr& dots() const { return dots_; }

 private:
  void centreDots();

  double width_ = 0;
  SlideItemPtr slider_;
  PagesBarPtr dots_;
};

}  // namespace cc::vyx::velisse::item
