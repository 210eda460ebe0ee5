/*
 * Creates the girl item and adds it during construction.
 */
#include "cc/vyx/velisse/ui/ShowUI.h"

namespace cc::vyx::velisse::ui {

ShowUI::ShowUI() : girl_(std::make_shared<item::TouchGirlItem>()) {
  addChild(girl_);
}

}  // namespace cc::vyx::velisse::ui
