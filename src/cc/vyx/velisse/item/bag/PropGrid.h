#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/StarBarItem.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// The star-grouped grid that the bag, the swap and the upgrade popups list their entries in:
// from the highest star down, a 55-high header, then the group's cells at 0.9 of their size,
// three to a row, 174 apart from x 3 and 130 apart in rows; the next header below the group's
// last row, a part-filled row counting whole. A rebuild drops every header and cell first, so
// nothing stays selected or ticked. Rows well outside the list's window are hidden each frame,
// so a long list stamps and draws only what can show.
class PropGrid {
 public:
  using Entries = std::vector<data::PropDataPtr>;
  // The entries of one star, in display order; none for no group.
  using EntriesOf = std::function<Entries(int star)>;
  using MakeHeader = std::function<StarBarItemPtr(int star)>;
  using MakeCell = std::function<PropItemPtr(const data::PropDataPtr& entry)>;

  static constexpr double HEADER_HEIGHT = 55;
  static constexpr double CELL_SCALE = 0.9;
  static constexpr double FIRST_COLUMN = 3;
  static constexpr double COLUMN_STEP = 174;
  static constexpr double ROW_STEP = 130;
  static constexpr int COLUMNS = 3;

  PropGrid() = default;
  explicit PropGrid(SlipItemPtr list) : list_(std::move(list)) {}

  // Empties the list, then adds the groups of stars `top` down to `bottom`.
  void build(int top, int bottom, const EntriesOf& entriesOf, const MakeHeader& makeHeader,
             const MakeCell& makeCell);
  // Removes every header and cell.
  void clear();

  const SlipItemPtr& list() const { return list_; }
  // In display order.
  const std::vector<PropItemPtr>& cells() const { return cells_; }
  const std::vector<StarBarItemPtr>& headers() const { return headers_; }
  // The height the groups take.
  double height() const { return height_; }

  // Where the i-th cell of a group whose header stands at `top` goes.
  static double cellX(int i);
  static double cellY(double top, int i);
  // The height of a group of n cells, header included.
  static double groupHeight(int n);
  // How far past the window's edges rows stay shown: more than a glide moves in a frame.
  static constexpr double SHOWN_MARGIN = 260;

 private:
  void watchWindow();

  SlipItemPtr list_;
  std::vector<PropItemPtr> cells_;
  std::vector<StarBarItemPtr> headers_;
  double height_ = 0;
  // Registered on the list itself, holding it weakly.
  platform::Listener culler_;
};

}  // namespace cc::vyx::velisse::item
