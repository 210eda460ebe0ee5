#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The tab over the ability column. Its pictures take no taps; the screens listen for its clicks.
class PropertyButtonItem : public Item {
 public:
  PropertyButtonItem();

  std::string className() const override { return "cc.vyx.velisse.item::PropertyButtonItem"; }

 protected:
  void init() override;
};

using PropertyButtonItemPtr = std::shared_ptr<PropertyButtonItem>;

}  // namespace cc::vyx::velisse::item
