/*
 * Fixes the team to MATERIAL and fills star and name from `sys_material`.
 */
#include "cc/vyx/velisse/data/MaterialData.h"

namespace cc::vyx::velisse::data {

void MaterialData::lookUpTable() {
  type_ = MATERIAL;
  lookUpCommon("sys_material");
}

}  // namespace cc::vyx::velisse::data
