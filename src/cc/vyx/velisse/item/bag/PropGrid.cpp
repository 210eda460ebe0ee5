#include "cc/vyx/velisse/item/bag/PropGrid.h"

namespace cc::vyx::velisse::item {

double PropGrid::cellX(int i) {
  return FIRST_COLUMN + COLUMN_STEP * (i % COLUMNS);
}

double PropGrid::cellY(double top, int i) {
  return top + HEADER_HEIGHT + ROW_STEP * (i / COLUMNS);
}

double PropGrid::groupHeight(int n) {
  int rows = (n + COLUMNS - 1) / COLUMNS;
  return HEADER_HEIGHT + ROW_STEP * rows;
}

void PropGrid::clear() {
  if (list_) list_->removeChildren();
  cells_.clear();
  headers_.clear();
  height_ = 0;
}

void PropGrid::build(int top, int bottom, const EntriesOf& entriesOf, const MakeHeader& makeHeader,
                     const MakeCell& makeCell) {
  clear();
  if (!list_) return;
  for (int star = top; star >= bottom; --star) {
    Entries entries = entriesOf(star);
    if (entries.empty()) continue;
    auto header = makeHeader(star);
    header->setY(height_);
    list_->addChild(header);
    headers_.push_back(header);
    int i = 0;
    for (const auto& entry : entries) {
      auto cell = makeCell(entry);
      cell->setScaleX(CELL_SCALE);
      cell->setScaleY(CELL_SCALE);
      cell->setX(cellX(i));
      cell->setY(cellY(height_, i));
      list_->addChild(cell);
      cells_.push_back(cell);
      ++i;
    }
    height_ += groupHeight(i);
  }
}

}  // namespace cc::vyx::velisse::item
