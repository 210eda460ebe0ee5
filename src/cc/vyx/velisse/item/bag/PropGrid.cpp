/*
 * Lays out star groups down a running height, then hangs a per-frame listener on the list that
 * shows or hides rows by their place against the scrolled window. build() starts with clear(), so
 * an old listener never outlives its rows, and ends with watchWindow(), which needs the finished
 * headers and cells.
 */
#include "cc/vyx/velisse/item/bag/PropGrid.h"

#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

double PropGrid::cellX(int i) {
  return FIRST_COLUMN + COLUMN_STEP * (i % COLUMNS);
}

double PropGrid::cellY(double top, int i) {
  return top + HEADER_HEIGHT + ROW_STEP * (i / COLUMNS);
}

double PropGrid::groupHeight(int n) {
  // Rounds up: 4 cells give (4 + 2) / 3 = 2 rows, so 55 + 2 * 130 = 315.
  int rows = (n + COLUMNS - 1) / COLUMNS;
  return HEADER_HEIGHT + ROW_STEP * rows;
}

void PropGrid::clear() {
  if (list_ && culler_) list_->removeEventListener(platform::Event::ENTER_FRAME, culler_);
  culler_ = nullptr;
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
  watchWindow();
}

void PropGrid::watchWindow() {
  // Weak, as is the list below: the list stores this listener, so strong references would form a
  // cycle.
  auto rows = std::make_shared<std::vector<std::weak_ptr<platform::DisplayObject>>>();
  for (const auto& header : headers_) rows->push_back(header);
  for (const auto& cell : cells_) rows->push_back(cell);
  std::weak_ptr<SlipItem> weak = list_;
  const double window = list_->height();
  auto cull = [rows, weak, window] {
    auto list = weak.lock();
    if (!list || !list->contentLayer()) return;
    // Scrolled down by 500 in a window 440 high, rows between 240 and 1200 stay shown.
    const double top = -list->contentLayer()->y() - SHOWN_MARGIN;
    const double bottom = top + window + 2 * SHOWN_MARGIN;
    for (const auto& row : *rows) {
      auto r = row.lock();
      if (!r) continue;
      const bool shown = r->y() + ROW_STEP + HEADER_HEIGHT > top && r->y() < bottom;
      if (r->visible() != shown) r->setVisible(shown);
    }
  };
  // Run once at once, so the rows are right before the first frame event.
  cull();
  culler_ = platform::makeListener([cull](platform::Event&) { cull(); });
  list_->addEventListener(platform::Event::ENTER_FRAME, culler_);
}

}  // namespace cc::vyx::velisse::item
