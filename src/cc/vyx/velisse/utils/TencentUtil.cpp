/*
 * Login and logout each pass their qualified name to FacadeCalls::record, keeping no login state.
 */
#include "cc/vyx/velisse/utils/TencentUtil.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void TencentUtil::login() {
  FacadeCalls::record("TencentUtil.login");
}

void TencentUtil::logout() {
  FacadeCalls::record("TencentUtil.logout");
}

}  // namespace cc::vyx::velisse::utils
