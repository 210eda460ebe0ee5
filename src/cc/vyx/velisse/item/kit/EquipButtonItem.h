#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The tab of the equipment column. Its pictures take no taps; the screens listen for its clicks.
class EquipButtonItem : public Item {
 public:
  EquipButtonItem();

  std::string className() const override { return "cc.vyx.velisse.item::EquipButtonItem"; }

 protected:
  void init() override;
};

using EquipButtonItemPtr = std::shared_ptr<EquipButtonItem>;

}  // namespace cc::vyx::velisse::item
