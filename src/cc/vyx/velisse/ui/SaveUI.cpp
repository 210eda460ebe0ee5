/*
 * Stacks the save slots from the top while the screen is constructed, at y 0, 200 and 400.
 */
#include "cc/vyx/velisse/ui/SaveUI.h"

#include "cc/vyx/velisse/item/start/SaveItem.h"

namespace cc::vyx::velisse::ui {

SaveUI::SaveUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {
  for (int i = 0; i < SLOTS; ++i) {
    auto slot = std::make_shared<item::SaveItem>();
    slot->setY(i * SLOT_STEP);
    addChild(slot);
  }
}

}  // namespace cc::vyx::velisse::ui
