/*
 * Turns touches on after the base button's own init has run.
 */
#include "cc/vyx/velisse/item/main/MeunButton.h"

namespace cc::vyx::velisse::item {

void MeunButton::init() {
  Button::init();
  setMouseEnabled(true);
}

}  // namespace cc::vyx::velisse::item
