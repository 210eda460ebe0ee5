#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::item {

// The base of every widget and popup. It starts deaf to touches, itself and its children; a
// widget that reacts turns them back on (most in init()). A bare Item is a plain grouping layer.
class Item : public ui::UI {
 public:
  Item();

  std::string className() const override { return "cc.vyx.velisse.item::Item"; }
};

using ItemPtr = std::shared_ptr<Item>;

}  // namespace cc::vyx::velisse::item
