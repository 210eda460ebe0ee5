#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/display/DisplayObject.h"

namespace cc::vyx::velisse::item {

// A picture (or only a label) that reports "mouseDown", "mouseUp" and "click" with itself as
// the target: its parts never take touches, the button takes them from the moment it first
// reaches the stage. `id` tells the buttons of a group apart.
class Button : public Item {
 public:
  // over, down and hit default to up. A hit picture of its own lies invisible under the others
  // and widens the area that takes touches; the hover and pressed pictures are kept unshown.
  explicit Button(platform::DisplayObjectPtr up = nullptr,
                  platform::DisplayObjectPtr over = nullptr,
                  platform::DisplayObjectPtr down = nullptr,
                  platform::DisplayObjectPtr hit = nullptr);

  std::string className() const override { return "cc.vyx.velisse.item::Button"; }

  int id() const { return id_; }
  void setId(int value) { id_ = value; }

  void setLable(const std::string& text);
  void setLableColor(std::uint32_t rgb);
  const TextPtr& label() const { return label_; }

  // New pictures in place of the four (same defaults); the replaced ones end.
  void setButton(platform::DisplayObjectPtr up = nullptr, platform::DisplayObjectPtr over = nullptr,
                 platform::DisplayObjectPtr down = nullptr,
                 platform::DisplayObjectPtr hit = nullptr);
  const platform::DisplayObjectPtr& upState() const { return up_; }
  const platform::DisplayObjectPtr& overState() const { return over_; }
  const platform::DisplayObjectPtr& downState() const { return down_; }
  const platform::DisplayObjectPtr& hitState() const { return hit_; }

  // The view's dispose, then each state picture that is a displayable view ends.
  void dispose() override;

 protected:
  void init() override;

 private:
  void endPictures(const platform::DisplayObjectPtr& keep1 = nullptr,
                   const platform::DisplayObjectPtr& keep2 = nullptr,
                   const platform::DisplayObjectPtr& keep3 = nullptr,
                   const platform::DisplayObjectPtr& keep4 = nullptr);

  int id_ = 0;
  platform::DisplayObjectPtr up_;
  platform::DisplayObjectPtr over_;
  platform::DisplayObjectPtr down_;
  platform::DisplayObjectPtr hit_;
  TextPtr label_;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace cc::vyx::velisse::item
