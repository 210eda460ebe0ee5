#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// What the cells of one bag entry share: they observe the entry they show and redraw what a
// notification's key names (none: everything), and show the entry's icon centred in a rounded
// 144 x 105 window that cuts it.
class PropCellItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::PropCellItem"; }

  const data::PropDataPtr& prop() const { return prop_; }
  // The entry shown is ignored. Otherwise the observation moves to the new entry, which then
  // notifies all its observers (every cell on it redraws); with no entry the cell shows empty.
  void setProp(const data::PropDataPtr& prop);
  void setData(const platform::Value& value) override;
  // The entry's star grade; 0 without an entry.
  int star() const { return prop_ ? prop_->star() : 0; }

  // Only the cell's own entry, once built.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  const ImagePtr& icon() const { return icon_; }
  const std::string& iconPath() const { return iconPath_; }

  // Stops observing the entry first, then the view's dispose.
  void dispose() override;

 protected:
  // Adds the window and the icon it cuts, the window's top-left at (18, windowY).
  void addIcon(double windowY);
  // Shows the icon of the path (the one shown is not asked for again); hidden until it is on
  // show, so an earlier entry's icon never stands in for it.
  void showIcon(const std::string& path);
  void hideIcon();
  // The build ends with this: the entry drawn whole, or the empty cell.
  void drawEntry();

  // Null keys come as "".
  virtual void redraw(const std::string& key) = 0;
  virtual void showEmpty() = 0;

 private:
  data::PropDataPtr prop_;
  ImagePtr icon_;
  std::string iconPath_;
  double windowY_ = 0;
};

}  // namespace cc::vyx::velisse::item
