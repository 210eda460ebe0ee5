#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/PropItem.h"

namespace cc::vyx::velisse::item {

// The equipment cell that shows what the piece gives when fed to another: frame, icon, stars,
// count and the feed value at the top; its parts take taps too.
class EquipExpItem : public PropItem {
 public:
  EquipExpItem() : PropItem(true) {}

  std::string className() const override { return "cc.vyx.velisse.item::EquipExpItem"; }
};

}  // namespace cc::vyx::velisse::item
