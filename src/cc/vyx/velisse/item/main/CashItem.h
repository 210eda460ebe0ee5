#pragma once

#include "cc/vyx/velisse/item/main/CounterItem.h"

namespace cc::vyx::velisse::item {

// The top bar's cash counter.
class CashItem : public CounterItem {
 public:
  CashItem() : CounterItem("ui/item/cash.png", Text::TEXT_LABEL, false) {}
  std::string className() const override { return "cc.vyx.velisse.item::CashItem"; }
};

}  // namespace cc::vyx::velisse::item
