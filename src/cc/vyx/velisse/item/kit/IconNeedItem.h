#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/IconRowItem.h"

namespace cc::vyx::velisse::item {

// An ability requirement: ability label picture, arrow, required value. 60 per remembered
// picture + 18 x (characters + 1) wide once it has a value.
class IconNeedItem : public IconRowItem {
 public:
  explicit IconNeedItem(std::string name = "num");

  std::string className() const override { return "cc.vyx.velisse.item::IconNeedItem"; }

  void setValue(std::int32_t value);
};

}  // namespace cc::vyx::velisse::item
