#include "cc/vyx/velisse/item/MeunButton.h"

namespace cc::vyx::velisse::item {

void MeunButton::init() {
  Button::init();
  setMouseEnabled(true);
}

}  // namespace cc::vyx::velisse::item
