#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/EItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/LvItem.h"
#include "cc/vyx/velisse/item/kit/NumPicItem.h"
#include "cc/vyx/velisse/item/kit/PropCellItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The 188 x 145 cell of one bag entry: a frame by the entry's kind, its icon in a rounded window,
// and the marks of its state. It takes taps itself; its parts do not.
class PropItem : public PropCellItem {
 public:
  PropItem();

  std::string className() const override { return "cc.vyx.velisse.item::PropItem"; }

  bool checked() const { return checked_; }
  // The current value again changes nothing.
  void setChecked(bool value);
  bool locked() const { return locked_; }
  void setLocked(bool value);
  bool isLock() const { return isLock_; }
  void setIsLock(bool value) { isLock_ = value; }

  // The parts, null before the build.
  const ImagePtr& frame() const { return frame_; }
  // Made when the cell is first checked.
  const Scale9GridPtr& selection() const { return selection_; }
  const TextPtr& feed() const { return feed_; }
  const StarItemPtr& stars() const { return stars_; }
  const ImagePtr& lock() const { return lock_; }
  const LvItemPtr& level() const { return level_; }
  const NumPicItemPtr& count() const { return count_; }
  const EItemPtr& worn() const { return worn_; }
  const std::string& framePath() const { return framePath_; }

 protected:
  // The feed-value cell of the upgrade list: no lock, level or worn mark, the feed text at the
  // top, the frame only on "back", and taps for its parts too.
  explicit PropItem(bool expCell);

  void init() override;

 private:
  void redraw(const std::string& key) override;
  void showEmpty() override;
  void showFrame(const std::string& path);
  void showSelection();

  bool expCell_;
  bool checked_ = false;
  bool locked_ = false;
  bool isLock_ = false;
  std::string framePath_;
  ImagePtr frame_;
  Scale9GridPtr selection_;
  TextPtr feed_;
  StarItemPtr stars_;
  ImagePtr lock_;
  LvItemPtr level_;
  NumPicItemPtr count_;
  EItemPtr worn_;
};

using PropItemPtr = std::shared_ptr<PropItem>;

}  // namespace cc::vyx::velisse::item
