#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/Item.h"
#include "cc/vyx/velisse/item/NumberItem.h"

namespace cc::vyx::velisse::item {

// The level badge: the level mark "l" and the level in the small digits of "num0". It reports
// one cell less than it draws (16 x the level's length), which is what callers place it by.
class LvItem : public Item {
 public:
  LvItem();

  std::string className() const override { return "cc.vyx.velisse.item::LvItem"; }

  void setValue(const std::string& text);
  double width() const override { return reportedWidth_; }

  const NumberItemPtr& number() const { return number_; }

 private:
  NumberItemPtr number_;
  double reportedWidth_ = 0;
};

using LvItemPtr = std::shared_ptr<LvItem>;

}  // namespace cc::vyx::velisse::item
