#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/IconRowItem.h"

namespace cc::vyx::velisse::item {

// A stat, reward, placing or score line: icon, label picture and a digit-sheet value with signs,
// multipliers, brackets and ten-thousands. 50 per remembered picture + 18 per character wide.
class IconStateItem : public IconRowItem {
 public:
  explicit IconStateItem(std::string name = "num");

  std::string className() const override { return "cc.vyx.velisse.item::IconStateItem"; }

  // Shown as given.
  void setValue(const std::string& text);

 protected:
  IconStateItem(std::string name, double iconY);
};

}  // namespace cc::vyx::velisse::item
