#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The affection counter of the touch screen: a heart and the count over it.
class LpItem : public Item {
 public:
  static constexpr double WIDTH = 196;
  static constexpr double HEIGHT = 60;
  static constexpr double LABEL_WIDTH = 60;
  // The picture's path as the screen names it; it is already under the assets folder.
  static constexpr const char* PICTURE = "assets/ui/item/heart_piont.png";

  LpItem();
  std::string className() const override { return "cc.vyx.velisse.item::LpItem"; }

  void setValue(const std::string& value);
  const ImagePtr& picture() const { return picture_; }
  const TextPtr& label() const { return label_; }

 private:
  ImagePtr picture_;
  TextPtr label_;
};

using LpItemPtr = std::shared_ptr<LpItem>;

}  // namespace cc::vyx::velisse::item
