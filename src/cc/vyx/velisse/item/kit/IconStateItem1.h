#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/IconStateItem.h"

namespace cc::vyx::velisse::item {

// The line of the item info popup: as IconStateItem with the icon 7 px lower.
class IconStateItem1 : public IconStateItem {
 public:
  explicit IconStateItem1(std::string name = "num") : IconStateItem(std::move(name), 7) {}

  std::string className() const override { return "cc.vyx.velisse.item::IconStateItem1"; }
};

}  // namespace cc::vyx::velisse::item
