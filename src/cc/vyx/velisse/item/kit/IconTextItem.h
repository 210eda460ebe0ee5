#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/IconRowItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A picture followed by a short text; 120 x 60 whatever it shows.
class IconTextItem : public IconRowItem {
 public:
  IconTextItem();

  std::string className() const override { return "cc.vyx.velisse.item::IconTextItem"; }

  // Shown as given.
  void setValue(const std::string& text);

 protected:
  platform::DisplayObjectPtr makeValue() override;

 private:
  std::string value_;
  TextPtr text_;
};

}  // namespace cc::vyx::velisse::item
