#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// A check box that selects a whole group; a tap turns it over, in a listener registered when it
// is built, so owners that listen after adding it read the new state.
class CheckboxItem : public Item {
 public:
  CheckboxItem();

  std::string className() const override { return "cc.vyx.velisse.item::CheckboxItem"; }

  bool cheched() const { return cheched_; }
  void setCheched(bool value);

  const ImagePtr& tick() const { return tick_; }

 protected:
  void init() override;

 private:
  bool cheched_ = false;
  ImagePtr tick_;
};

using CheckboxItemPtr = std::shared_ptr<CheckboxItem>;

}  // namespace cc::vyx::velisse::item
