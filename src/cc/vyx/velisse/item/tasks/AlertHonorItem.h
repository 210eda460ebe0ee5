#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/tasks/HonorItem.h"

namespace cc::vyx::velisse::item {

// The achievements wall: every achievement as a tile on pages turned sideways, and under them
// the detail of the selected one: the achievements it asks for, its goal with the progress, the
// girl's ability levels it asks for, what it grants and, once finished, a link to its news. The
// popup grows with the detail. It reads the achievements as they are when it opens or the
// selection changes, and sends nothing.
class AlertHonorItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int START_HEIGHT = 460;
  static constexpr int PAGE = 500;
  static constexpr int PAGE_HEIGHT = 325;
  static constexpr int COLUMNS = 3;
  static constexpr int TILE_STEP_X = HonorItem::SIZE + 6;
  static constexpr int TILE_STEP_Y = HonorItem::SIZE + 3;
  static constexpr int PANEL_Y = 410;
  static constexpr int LINE_HEIGHT = 50;
  static constexpr int COLUMN_STEP = 240;
  static constexpr int BELOW_PANEL = 50;

  // One item of the detail panel as it is laid out: its section, its line and column, and what it
  // shows (a text and, for progress, the number and its digit sheet).
  struct PanelItem {
    std::string section;
    int line = 0;
    int column = 0;
    std::string text;
    std::string number;
    std::string sheet;
    std::string icon;
  };

  AlertHonorItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertHonorItem"; }

  // Selects a tile (nothing for the selected one or a tile not on the wall).
  void select(const HonorItemPtr& tile);
  // Opens the news of the selected achievement.
  void openNews();
  void dispose() override;

  // The detail of an achievement, item by item, as the panel lays it out.
  static std::vector<PanelItem> panelItems(const data::HonorData& honor);
  // Lines the items take.
  static int linesOf(const std::vector<PanelItem>& items);

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const std::vector<HonorItemPtr>& tiles() const { return tiles_; }
  const HonorItemPtr& selected() const { return selected_; }
  const std::vector<PanelItem>& panel() const { return items_; }
  const ItemPtr& panelView() const { return panelView_; }
  const ItemPtr& newsLink() const { return link_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void buildPages();
  void layoutPanel();
  void resize();

  PagedSlider paged_;
  std::vector<HonorItemPtr> tiles_;
  HonorItemPtr selected_;
  std::vector<PanelItem> items_;
  std::shared_ptr<Scale9Grid> frame_;
  std::shared_ptr<Scale9Grid> panelFrame_;
  double panelHeight_ = 10;
  ItemPtr panelView_;
  ItemPtr link_;
  ButtonPtr close_;
};

using AlertHonorItemPtr = std::shared_ptr<AlertHonorItem>;

}  // namespace cc::vyx::velisse::item
