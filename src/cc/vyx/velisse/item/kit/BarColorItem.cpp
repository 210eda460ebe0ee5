/*
 * Paints a two-colour bar from rectangles and animates its percent. Colour and percent changes end
 * in update(), which redraws the whole bar. setToPercent() stores a target and play() tweens the
 * "percent" property towards it, so the steps arrive through BarItem's setProperty().
 */
#include "cc/vyx/velisse/item/kit/BarColorItem.h"

#include <algorithm>

#include "platform/tween/Tweener.h"

namespace cc::vyx::velisse::item {

BarColorItem::BarColorItem(double w, double h, std::uint32_t color, std::uint32_t bcolor, bool top,
                           bool botton)
    : w_(w), h_(h), color_(color), backColor_(bcolor), top_(top), botton_(botton) {
  setSize(w, h);
  update();
}

void BarColorItem::setColor(std::uint32_t rgb) {
  color_ = rgb;
  update();
}

void BarColorItem::setBackColor(std::uint32_t rgb) {
  backColor_ = rgb;
  update();
}

void BarColorItem::setToPercent(std::int32_t value) {
  // Compared before the clamp, so 150 on a full bar still starts a tween to 100.
  if (value == percent()) return;
  target_ = std::clamp(value, 0, 100);
  play();
}

void BarColorItem::play() {
  auto self = std::static_pointer_cast<platform::Object>(this->self());
  if (!self) return;
  platform::TweenVars vars;
  vars.properties = {{"percent", double(target_)}};
  // A weak reference, so the callback does not keep the bar alive.
  std::weak_ptr<platform::Object> weak = self;
  vars.onComplete = [weak] {
    if (auto bar = std::dynamic_pointer_cast<BarColorItem>(weak.lock()))
      bar->dispatchWithEvent("complete");
  };
  platform::Tweener::to(self, 1.0, std::move(vars));
}

void BarColorItem::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  auto& g = graphics();
  g.clear();
  g.beginFill(backColor_);
  g.drawRect(0, 0, w_, h_);
  g.endFill();
  // Cut to whole pixels: 150 wide at 33 percent gives 49.5 and draws 49.
  auto fill = static_cast<long long>(w_ * percent() / 100);
  if (fill > 0) {
    g.beginFill(color_);
    g.drawRect(0, 0, double(fill), h_);
    g.endFill();
  }
  // A bar 3 high gives 0.9, cut to 0, and gets no bands.
  auto band = static_cast<long long>(h_ * 0.3);
  if (band <= 0) return;
  if (top_) {
    g.beginFill(0xFFFFFF, 0.5);
    g.drawRect(0, 0, w_, double(band));
    g.endFill();
  }
  if (botton_) {
    g.beginFill(0x000000, 0.5);
    g.drawRect(0, h_ - double(band), w_, double(band));
    g.endFill();
  }
}

void BarColorItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  platform::Tweener::killTweensOf(hold);
  BarItem::dispose();
}

}  // namespace cc::vyx::velisse::item
