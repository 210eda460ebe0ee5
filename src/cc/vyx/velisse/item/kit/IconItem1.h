#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/IconItem.h"

namespace cc::vyx::velisse::item {

// The chip of the second cost and reward style: white 30 px text with a black outline.
class IconItem1 : public IconItem {
 public:
  IconItem1();

  std::string className() const override { return "cc.vyx.velisse.item::IconItem1"; }
};

}  // namespace cc::vyx::velisse::item
