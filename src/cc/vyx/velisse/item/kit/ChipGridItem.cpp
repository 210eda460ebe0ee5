/*
 * Lays chips out two to a row and derives its own height from their count. Both setChips() and
 * init() call showChips(), which does nothing without a stage, so chips given early are placed
 * when init() runs.
 */
#include "cc/vyx/velisse/item/kit/ChipGridItem.h"

#include <cmath>

namespace cc::vyx::velisse::item {

ChipGridItem::ChipGridItem(double width) : gridWidth_(width) {
  setWidth(width);
  setHeight(0);
}

platform::Point ChipGridItem::placeOf(std::size_t i, std::size_t n, double width,
                                      double chipWidth) {
  double row = static_cast<double>(i / 2);
  double centre = width / 2;
  // In a 400 wide grid the centres are 100 and 300, or 200 for a last chip alone; a 75 wide chip
  // centred on 100 starts at floor(62.5) = 62.
  bool alone = i + 1 == n && i % 2 == 0;
  if (!alone) centre = i % 2 == 0 ? width / 4 : width * 3 / 4;
  return {std::floor(centre - chipWidth / 2), row * ROW_STEP};
}

void ChipGridItem::setChips(std::vector<ItemPtr> chips) {
  for (const auto& chip : chips_) chip->remove();
  chips_.clear();
  for (auto& chip : chips)
    if (chip) chips_.push_back(std::move(chip));
  setHeight(static_cast<double>(rows()) * ROW_STEP);
  showChips();
}

void ChipGridItem::init() {
  Item::init();
  showChips();
}

void ChipGridItem::showChips() {
  if (!stage()) return;
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    const auto& chip = chips_[i];
    // Added here, on the stage: the chip is built, so its width is its own.
    if (chip->parent().get() != this) addChild(chip);
    auto at = placeOf(i, chips_.size(), gridWidth_, chip->width());
    chip->setX(at.x);
    chip->setY(at.y);
  }
}

}  // namespace cc::vyx::velisse::item
