#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/item/bag/PropGrid.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The bag: equipment or goods, grouped under star headers from 5 down to 0, and how many
// entries the bag holds. A first tap on a cell selects it, a second hands its entry to the prop
// detail. The tab shown lives in the bag, so the bag opens again on it after the detail; only
// the close button puts it back to equipment. Materials are counted, never listed.
class AlertBagItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double HEIGHT = 617;
  static constexpr double LIST_WIDTH = 525;
  static constexpr double LIST_HEIGHT = 435;
  static constexpr int EQUIP_TAB = 1;
  static constexpr int GOODS_TAB = 2;
  static constexpr int SLOTS = 100;

  AlertBagItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertBagItem"; }

  // The bag told anything: the tab from the bag, then the grid again.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // Stops observing the bag, then lets the asset cache free what nothing uses any more.
  void dispose() override;

  // The tab the grid shows.
  int tab() const { return tab_; }
  // Shows that tab at once and keeps it in the bag.
  void showTab(int tab);
  const PropGrid& grid() const { return grid_; }
  const PropItemPtr& selected() const { return selected_; }
  const TextPtr& countText() const { return count_; }
  const ButtonPtr& equipTab() const { return equipTab_; }
  const ButtonPtr& goodsTab() const { return goodsTab_; }
  const ButtonPtr& closeButton() const { return close_; }

  // The team a tab lists.
  static int teamOf(int tab) {
    return tab == GOODS_TAB ? data::PropData::ITEM : data::PropData::EQUIP;
  }

 protected:
  void init() override;

 private:
  void rebuild();
  void tapCell(const PropItemPtr& cell);
  void showTabButtons();
  PropItemPtr makeCell(const data::PropDataPtr& entry);
  static data::BagDataPtr bag();

  int tab_ = EQUIP_TAB;
  PropGrid grid_;
  PropItemPtr selected_;
  TextPtr count_;
  ButtonPtr equipTab_;
  ButtonPtr goodsTab_;
  ButtonPtr close_;
  bool observing_ = false;
};

using AlertBagItemPtr = std::shared_ptr<AlertBagItem>;

}  // namespace cc::vyx::velisse::item
