#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/LvItem.h"
#include "cc/vyx/velisse/item/kit/PropCellItem.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"

namespace cc::vyx::velisse::item {

// A girl's equipment slot: the cell of one worn entry; with no entry the plain slot frame and
// nothing else. A tap on any of its pictures is the slot's own.
class EquipItem : public PropCellItem {
 public:
  EquipItem();

  std::string className() const override { return "cc.vyx.velisse.item::EquipItem"; }

  bool checked() const { return checked_; }
  void setChecked(bool value);

  const ImagePtr& frame() const { return frame_; }
  const ImagePtr& selection() const { return selection_; }
  const StarItemPtr& stars() const { return stars_; }
  const LvItemPtr& level() const { return level_; }
  const std::string& framePath() const { return framePath_; }
  // How many times the icon was asked for again.
  int iconLoads() const { return iconLoads_; }

 protected:
  void init() override;

 private:
  void redraw(const std::string& key) override;
  void showEmpty() override;
  void showFrame(const std::string& path);

  bool checked_ = false;
  std::string framePath_;
  int iconLoads_ = 0;
  ImagePtr frame_;
  ImagePtr selection_;
  StarItemPtr stars_;
  LvItemPtr level_;
};

using EquipItemPtr = std::shared_ptr<EquipItem>;

}  // namespace cc::vyx::velisse::item
