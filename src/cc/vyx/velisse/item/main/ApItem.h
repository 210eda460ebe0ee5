#pragma once

#include "cc/vyx/velisse/item/main/CounterItem.h"

namespace cc::vyx::velisse::item {

// The top bar's energy counter.
class ApItem : public CounterItem {
 public:
  ApItem() : CounterItem("ui/item/ap.png", Text::TEXT_LABEL_CENTER, true) {}
  std::string className() const override { return "cc.vyx.velisse.item::ApItem"; }
};

}  // namespace cc::vyx::velisse::item
