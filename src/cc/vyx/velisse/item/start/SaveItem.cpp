#include "cc/vyx/velisse/item/SaveItem.h"

#include "cc/vyx/velisse/item/Image.h"

namespace cc::vyx::velisse::item {

SaveItem::SaveItem() {
  addChild(std::make_shared<Image>(std::string("assets/ui/save.png")));
}

}  // namespace cc::vyx::velisse::item
