/*
 * Builds a touchable view from up to four pictures and a label. setButton() fills missing pictures
 * from the up picture, ends those no longer used and stacks the children, and it serves the
 * constructor as well as later changes.
 */
#include "cc/vyx/velisse/item/kit/Button.h"

#include <array>

#include "vorn/core/basic/IDisplayable.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double LABEL_SIZE = 20;

}  // namespace

Button::Button(platform::DisplayObjectPtr up, platform::DisplayObjectPtr over,
               platform::DisplayObjectPtr down, platform::DisplayObjectPtr hit)
    : label_(std::make_shared<Text>()) {
  label_->setType(Text::TEXT_LABEL);
  label_->setSize(LABEL_SIZE);
  setButton(std::move(up), std::move(over), std::move(down), std::move(hit));
}

void Button::init() {
  Item::init();
  setMouseEnabled(true);
}

void Button::setLable(const std::string& text) {
  label_->setText(text);
}

void Button::setLableColor(std::uint32_t rgb) {
  label_->setColor(rgb);
}

void Button::setButton(platform::DisplayObjectPtr up, platform::DisplayObjectPtr over,
                       platform::DisplayObjectPtr down, platform::DisplayObjectPtr hit) {
  // Remembered before the defaults are filled in: only a hit picture passed by the caller is made
  // invisible, while a defaulted one is the up picture itself.
  auto givenHit = hit;
  if (!over) over = up;
  if (!down) down = up;
  if (!hit) hit = up;
  // Must run while the members still hold the old pictures; the new ones are passed so that a
  // reused picture is not ended.
  endPictures(up, over, down, hit);
  up_ = std::move(up);
  over_ = std::move(over);
  down_ = std::move(down);
  hit_ = std::move(hit);
  if (givenHit && givenHit != up_) {
    givenHit->setAlpha(0);
    addChild(givenHit);
  }
  if (up_) addChild(up_);
  addChild(label_);
}

void Button::endPictures(const platform::DisplayObjectPtr& keep1,
                         const platform::DisplayObjectPtr& keep2,
                         const platform::DisplayObjectPtr& keep3,
                         const platform::DisplayObjectPtr& keep4) {
  std::array<platform::DisplayObjectPtr, 4> old{up_, over_, down_, hit_};
  for (std::size_t i = 0; i < old.size(); ++i) {
    const auto& picture = old[i];
    if (!picture) continue;
    bool seen = false;
    // One picture may fill several slots: with only an up picture all four hold it, and it is
    // ended once, at i = 0.
    for (std::size_t j = 0; j < i; ++j) seen = seen || old[j] == picture;
    if (seen || picture == keep1 || picture == keep2 || picture == keep3 || picture == keep4)
      continue;
    if (auto* view = dynamic_cast<vorn::core::basic::IDisplayable*>(picture.get()))
      view->remove();
    else if (getChildIndex(picture) >= 0)
      removeChild(picture);
  }
}

void Button::dispose() {
  if (disposeed()) return;
  auto hold = self();
  Item::dispose();
  // The over and down pictures are not added as children by setButton(), so they are reached
  // through the members.
  endPictures();
  up_.reset();
  over_.reset();
  down_.reset();
  hit_.reset();
}

}  // namespace cc::vyx::velisse::item
