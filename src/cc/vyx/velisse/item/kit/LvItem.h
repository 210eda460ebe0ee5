#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/NumPicItem.h"

namespace cc::vyx::velisse::item {

// The level badge: the level mark "l" and the level in the small digits of "num0". It reports
// one cell less than it draws (16 x the level's length), which is what callers place it by.
class LvItem : public NumPicItem {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::LvItem"; }

  void setValue(const std::string& text) override;
};

using LvItemPtr = std::shared_ptr<LvItem>;

}  // namespace cc::vyx::velisse::item
