#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/EItem.h"
#include "cc/vyx/velisse/item/Image.h"
#include "cc/vyx/velisse/item/Item.h"
#include "cc/vyx/velisse/item/LvItem.h"
#include "cc/vyx/velisse/item/NumPicItem.h"
#include "cc/vyx/velisse/item/Scale9Grid.h"
#include "cc/vyx/velisse/item/StarItem.h"
#include "cc/vyx/velisse/item/Text.h"

namespace cc::vyx::velisse::item {

// The 188 x 145 cell of one bag entry: a frame by the entry's kind, its icon in a rounded window,
// and the marks of its state. The cell observes its entry and redraws what a notification's key
// names (none: everything). It takes taps itself; its parts do not.
class PropItem : public Item {
 public:
  PropItem();

  std::string className() const override { return "cc.vyx.velisse.item::PropItem"; }

  const data::PropDataPtr& prop() const { return prop_; }
  // The entry shown is ignored. Otherwise the cell moves its observation to the new entry and
  // has it notify all its observers; with no entry it shows the empty cell.
  void setProp(const data::PropDataPtr& prop);
  void setData(const platform::Value& value) override;

  bool checked() const { return checked_; }
  // The current value again changes nothing.
  void setChecked(bool value);
  // The entry's star grade; 0 without an entry.
  int star() const { return prop_ ? prop_->star() : 0; }
  bool locked() const { return locked_; }
  void setLocked(bool value);
  bool isLock() const { return isLock_; }
  void setIsLock(bool value) { isLock_ = value; }

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  // The parts, null before the build.
  const ImagePtr& frame() const { return frame_; }
  const Scale9GridPtr& selection() const { return selection_; }
  const ImagePtr& icon() const { return icon_; }
  const platform::DisplayObjectPtr& window() const { return window_; }
  const TextPtr& feed() const { return feed_; }
  const StarItemPtr& stars() const { return stars_; }
  const ImagePtr& lock() const { return lock_; }
  const LvItemPtr& level() const { return level_; }
  const NumPicItemPtr& count() const { return count_; }
  const EItemPtr& worn() const { return worn_; }
  const std::string& framePath() const { return framePath_; }
  const std::string& iconPath() const { return iconPath_; }

  // Stops observing the entry first, then the view's dispose.
  void dispose() override;

 protected:
  // The feed-value cell of the upgrade list: no lock, level or worn mark, the feed text at the
  // top, the frame only on "back", and taps for its parts too.
  explicit PropItem(bool expCell);

  void init() override;

 private:
  void redraw(const std::string& key);
  void showFrame(const std::string& path);
  void showIcon(const std::string& path);
  void showEmpty();

  bool expCell_;
  data::PropDataPtr prop_;
  bool checked_ = false;
  bool locked_ = false;
  bool isLock_ = false;
  std::string framePath_;
  std::string iconPath_;
  ImagePtr frame_;
  Scale9GridPtr selection_;
  platform::DisplayObjectPtr window_;
  ImagePtr icon_;
  TextPtr feed_;
  StarItemPtr stars_;
  ImagePtr lock_;
  LvItemPtr level_;
  NumPicItemPtr count_;
  EItemPtr worn_;
};

using PropItemPtr = std::shared_ptr<PropItem>;

}  // namespace cc::vyx::velisse::item
