#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/MapItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

// The card of one job ("sys_job" row `id`): title, picture, then a row each for the note, the
// abilities the job needs against the first girl's, its energy per step and steps, its hours,
// and what it pays. A tap takes the job (after the confirmation when no job is under way); on
// the board (`refreshed`) a refresh button over the picture buys new offers for the card's
// category after the price tip. While the contest is on the card takes no job.
class WorkItem : public Item {
 public:
  static constexpr int WIDTH = 342;
  static constexpr int BASE_HEIGHT = 321;
  static constexpr int FIRST_ROW_Y = 325;
  static constexpr int ROW_HEIGHT = 50;
  static constexpr int BOTTOM_MARGIN = 30;
  static constexpr int REFRESH_SIDE = 100;
  static constexpr std::int32_t START_STORY = 1;

  // `index`: the job's place in its category's list (sent as `pos`); `data`: the category (or,
  // for a special job, the job's own record).
  WorkItem(int index, std::int32_t id, data::JobDataPtr data, bool refreshed = true);

  std::string className() const override { return "cc.vyx.velisse.item::WorkItem"; }

  int index() const { return index_; }
  std::int32_t id() const { return id_; }
  const data::JobDataPtr& category() const { return data_; }
  bool refreshed() const { return refreshed_; }

  // False: neither the card nor its parts take touches (the contest preview's card).
  void setInput(bool value);

  // What a tap on the card does: nothing while the contest is on or without a girl; with no job
  // under way the job, its girl and its start story are set and the confirmation asks before
  // WORK_KEY goes; with one under way WORK_KEY goes at once.
  void take();
  // What a tap on the refresh button does: the price tip, whose OK asks for the refresh.
  void askRefresh();

  // A transparent rectangle that takes the touches over its area for the container it is in
  // (the touch falls through deaf pictures otherwise).
  static std::shared_ptr<platform::Shape> touchArea(double w, double h);

  // The rows, top to bottom (made when the card is built; its height is known from the start).
  enum class RowKind { NOTE, ABILITY, ENERGY, TIME, CURRENCY, EXP };
  struct Row {
    RowKind kind;
    // The ability, currency or experience type; 0 for the others.
    std::int32_t type = 0;
    ItemPtr view;
    // The row's chip (an IconNeedItem or IconStateItem) or the note's text.
    platform::DisplayObjectPtr chip;
    // The first girl's level (ability rows only).
    std::shared_ptr<NumberItem> girlLevel;
  };
  const std::vector<Row>& rows() const { return rows_; }
  const TextPtr& title() const { return title_; }
  const ImagePtr& star() const { return star_; }
  const MapItemPtr& map() const { return map_; }
  const Scale9GridPtr& background() const { return background_; }
  // The refresh button's picture and the area over it that takes its taps (board cards only).
  const ImagePtr& refreshButton() const { return refreshButton_; }
  const ItemPtr& refreshArea() const { return refreshArea_; }

 protected:
  void init() override;

 private:
  // A row as the tables give it, before anything is built.
  struct Planned {
    RowKind kind;
    std::int32_t type;
    // The chip's value, or the note's text.
    std::string value;
    // Ability rows: the level needed and the first girl's.
    std::int32_t need;
    std::int32_t level;
  };
  static std::vector<Planned> planOf(std::int32_t id);
  static double heightFor(std::size_t rows);
  void addRow(const Planned& planned);
  void addRefresh();
  void applyInput();

  int index_;
  std::int32_t id_;
  data::JobDataPtr data_;
  bool refreshed_;
  bool input_ = true;
  std::vector<Planned> plan_;
  std::vector<Row> rows_;
  TextPtr title_;
  ImagePtr star_;
  MapItemPtr map_;
  Scale9GridPtr background_;
  ImagePtr refreshButton_;
  ItemPtr refreshArea_;
};

using WorkItemPtr = std::shared_ptr<WorkItem>;

}  // namespace cc::vyx::velisse::item
