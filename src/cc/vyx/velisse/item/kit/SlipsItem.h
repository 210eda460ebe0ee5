#pragma once

#include <climits>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/SlipItem.h"

namespace cc::vyx::velisse::item {

// A vertical inertial list whose sideways swipes turn pages: each drag locks to one axis as it
// goes. Vertical drags scroll the rows as SlipItem does; horizontal ones move the rows sideways
// (they spring back) and on release step `indexX` by one within `count`, sending "complete" at
// once, so that the screen can load another page of rows. The axis flags are the lock: every
// settle sets them back to vertical. Only a vertical bar (yellow thumb) is drawn, always shown
// unless autoBarEnable is set.
class SlipsItem : public SlipItem {
 public:
  SlipsItem(unsigned direction, const platform::Rectangle& viewRect);

  std::string className() const override { return "cc.vyx.velisse.item::SlipsItem"; }

  int count() const { return count_; }
  void setCount(int value) { count_ = value; }
  // 0 to count - 1; 0 without pages.
  int indexX() const { return indexX_; }
  // Recomputes the bounds from the rows as they are now and lets the list settle into them.
  void updateContent() { recomputeBounds(); }

  // When there is a row: every row ends (remove()) and the content goes back to (0, 0); the
  // bounds stay.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;

 protected:
  void move(const platform::Point& point) override;
  void release() override;
  bool settled() override;

 private:
  static Tuning tuning();

  int count_ = 0;
  int indexX_ = 0;
};

using SlipsItemPtr = std::shared_ptr<SlipsItem>;

}  // namespace cc::vyx::velisse::item
