#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// A row of star pictures, 36 px apart; in "center" mode the row is centred in the 180 px (so
// more than five stars start left of the widget).
class StarItem : public Item {
 public:
  explicit StarItem(std::string mode = "center");

  std::string className() const override { return "cc.vyx.velisse.item::StarItem"; }

  int star() const { return star_; }
  // A different count rebuilds the row.
  void setStar(int value);

 private:
  std::string mode_;
  int star_ = 0;
};

using StarItemPtr = std::shared_ptr<StarItem>;

}  // namespace cc::vyx::velisse::item
