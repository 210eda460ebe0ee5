#pragma once

#include "cc/vyx/velisse/item/main/CounterItem.h"

namespace cc::vyx::velisse::item {

// The top bar's gold counter.
class GoldItem : public CounterItem {
 public:
  GoldItem() : CounterItem("ui/item/gold.png", Text::TEXT_LABEL, false) {}
  std::string className() const override { return "cc.vyx.velisse.item::GoldItem"; }
};

}  // namespace cc::vyx::velisse::item
