/*
 * Adds its one fixed picture in the constructor, without waiting for init.
 */
#include "cc/vyx/velisse/item/start/SaveItem.h"

#include "cc/vyx/velisse/item/kit/Image.h"

namespace cc::vyx::velisse::item {

SaveItem::SaveItem() {
  addChild(std::make_shared<Image>(std::string("assets/ui/save.png")));
}

}  // namespace cc::vyx::velisse::item
