#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"

namespace cc::vyx::velisse::item {

// The stack count of the item cells, in the small digits of "num0". It reports one cell less
// than it draws (16 x (length - 1)), which is what the cells centre it by.
class NumPicItem : public Item {
 public:
  NumPicItem();

  std::string className() const override { return "cc.vyx.velisse.item::NumPicItem"; }

  virtual void setValue(const std::string& text);
  double width() const override { return reportedWidth_; }

  const NumberItemPtr& number() const { return number_; }

 protected:
  // Draws `drawn` and reports `cells` cells of width.
  void show(const std::string& text, const std::string& drawn, double cells);

 private:
  NumberItemPtr number_;
  double reportedWidth_ = 0;
};

using NumPicItemPtr = std::shared_ptr<NumPicItem>;

}  // namespace cc::vyx::velisse::item
