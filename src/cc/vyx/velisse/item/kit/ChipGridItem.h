#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/geom/Point.h"

namespace cc::vyx::velisse::item {

// The chips of a tip (a price, a retry's cost, a reward) in two columns across a given width,
// rows 60 apart from the top; a last chip alone in its row stands in the middle. Each chip is
// centred in its column by its own width, so the chips are added, and laid out, only once the
// grid is on the stage and they are built.
class ChipGridItem : public Item {
 public:
  static constexpr double ROW_STEP = 60;

  explicit ChipGridItem(double width);

  std::string className() const override { return "cc.vyx.velisse.item::ChipGridItem"; }

  // Replaces the chips (the old ones end); null entries are left out.
  void setChips(std::vector<ItemPtr> chips);
  const std::vector<ItemPtr>& chips() const { return chips_; }
  // The number of rows the chips take.
  std::size_t rows() const { return (chips_.size() + 1) / 2; }

  // Where the top-left corner of chip i of n, that wide, stands in a grid `width` wide.
  static platform::Point placeOf(std::size_t i, std::size_t n, double width, double chipWidth);

 protected:
  void init() override;

 private:
  void showChips();

  double gridWidth_;
  std::vector<ItemPtr> chips_;
};

using ChipGridItemPtr = std::shared_ptr<ChipGridItem>;

}  // namespace cc::vyx::velisse::item
