#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/CheckboxItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"

namespace cc::vyx::velisse::item {

// The header bar of a group of items of one star count, optionally with a check box; a tap on
// the box sends "checkbox_all" after the box turned over.
class StarBarItem : public Item {
 public:
  explicit StarBarItem(bool isCheckBox = true);

  std::string className() const override { return "cc.vyx.velisse.item::StarBarItem"; }

  int star() const { return star_; }
  // Before the build it waits for the star row.
  void setStar(int value);
  // False without a check box.
  bool cheched() const { return checkbox_ && checkbox_->cheched(); }

  const StarItemPtr& stars() const { return stars_; }
  const CheckboxItemPtr& checkbox() const { return checkbox_; }

 protected:
  void init() override;

 private:
  bool isCheckBox_;
  int star_ = 0;
  StarItemPtr stars_;
  CheckboxItemPtr checkbox_;
};

using StarBarItemPtr = std::shared_ptr<StarBarItem>;

}  // namespace cc::vyx::velisse::item
