/*
 * Fixes the team to ITEM and fills star and name from `sys_goods`.
 */
#include "cc/vyx/velisse/data/ItemData.h"

namespace cc::vyx::velisse::data {

void ItemData::lookUpTable() {
  type_ = ITEM;
  lookUpCommon("sys_goods");
}

}  // namespace cc::vyx::velisse::data
