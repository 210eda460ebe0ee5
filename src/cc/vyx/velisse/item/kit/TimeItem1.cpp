#include "cc/vyx/velisse/item/kit/TimeItem1.h"

namespace cc::vyx::velisse::item {

namespace {

TimeItem::Look small() {
  TimeItem::Look look;
  look.width = 100;
  look.background = false;
  look.textX = 0;
  look.textSize = 20;
  // White: it stands on the top bar's dark panel, where black would not read.
  look.white = true;
  look.bracketed = true;
  look.completesOnNotify = false;
  look.touches = false;
  return look;
}

}  // namespace

TimeItem1::TimeItem1() : TimeItem(small()) {}

}  // namespace cc::vyx::velisse::item
