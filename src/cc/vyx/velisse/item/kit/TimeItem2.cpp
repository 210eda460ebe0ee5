/*
 * Presets the shared countdown with a caption and no background; all it leaves unset keeps the
 * Look defaults.
 */
#include "cc/vyx/velisse/item/kit/TimeItem2.h"

namespace cc::vyx::velisse::item {

namespace {

TimeItem::Look captioned(bool isRefresh) {
  TimeItem::Look look;
  look.background = false;
  look.caption = "约会时间:";
  look.isRefresh = isRefresh;
  return look;
}

}  // namespace

TimeItem2::TimeItem2(bool isRefresh) : TimeItem(captioned(isRefresh)) {}

}  // namespace cc::vyx::velisse::item
