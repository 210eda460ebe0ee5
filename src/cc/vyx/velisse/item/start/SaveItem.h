#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// A save-slot picture of the save screen.
class SaveItem : public Item {
 public:
  SaveItem();

  std::string className() const override { return "cc.vyx.velisse.item::SaveItem"; }
};

}  // namespace cc::vyx::velisse::item
