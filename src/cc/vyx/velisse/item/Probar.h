#pragma once

#include "cc/vyx/velisse/item/AlertItem.h"

namespace cc::vyx::velisse::item {

// The busy indicator's place until the stock dialogs arrive: an empty modal box.
class Probar : public AlertItem {
 public:
  Probar() { setSize(55, 55); }
  std::string className() const override { return "cc.vyx.velisse.item::Probar"; }
};

}  // namespace cc::vyx::velisse::item
