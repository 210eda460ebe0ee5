#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The lock toggle of the prop detail: one picture, closed while the piece is locked and open
// while it is not. It only shows the state; the detail sends the change and the reply flips it.
class LockItem : public Item {
 public:
  static constexpr double WIDTH = 55;
  static constexpr double HEIGHT = 58;
  static constexpr const char* LOCKED_PICTURE = "ui/item/onlock.png";
  static constexpr const char* UNLOCKED_PICTURE = "ui/item/unlock.png";

  LockItem();

  std::string className() const override { return "cc.vyx.velisse.item::LockItem"; }

  bool locked() const { return locked_; }
  // Before the build only remembered.
  void setLocked(bool value);
  const ImagePtr& picture() const { return picture_; }

 protected:
  void init() override;

 private:
  void show();

  bool locked_ = false;
  ImagePtr picture_;
};

using LockItemPtr = std::shared_ptr<LockItem>;

}  // namespace cc::vyx::velisse::item
