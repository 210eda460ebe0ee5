#pragma once

#include <functional>
#include <memory>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/RoleData.h"
#include "cc/vyx/velisse/item/bag/PropGrid.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"

namespace cc::vyx::velisse::item {

// What the popups that pick pieces for the piece handed over (the bag's `current`) share, the
// swap and the upgrade: the panel, the list well, the divider, the lower well, the star-grouped
// list, the close button that goes back, and the watch on the bag, which lists again whenever
// the bag tells anything. Each popup adds its own pictures under the list and its own controls
// over it.
class PropPickItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double HEIGHT = 683;
  static constexpr double LIST_WIDTH = 525;
  static constexpr double LIST_HEIGHT = 440;

  std::string className() const override { return "cc.vyx.velisse.item::PropPickItem"; }

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  const PropGrid& grid() const { return grid_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  PropPickItem();
  void init() override;
  // The pictures of the lower well, drawn under the list.
  virtual void addLowerArt() = 0;
  // The popup's texts, chips and buttons, drawn over the list and under the close button.
  virtual void addControls() = 0;
  virtual void rebuild() = 0;

  // The bag's equipment of a star that the list's filter `flags` lets through and `keep` takes,
  // in the bag's order; none without a role.
  static PropGrid::Entries piecesOf(int star, int flags,
                                    const std::function<bool(const data::PropData&)>& keep);
  static const data::RoleDataPtr& role();
  // The bag's `current` as a piece of equipment; null for none or anything else.
  static data::EquipDataPtr currentPiece();

  PropGrid grid_;

 private:
  ButtonPtr close_;
  bool observing_ = false;
};

}  // namespace cc::vyx::velisse::item
