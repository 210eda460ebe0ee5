/*
 * Hands the name of each login or logout call to FacadeCalls and keeps no state.
 */
#include "cc/vyx/velisse/utils/GfanUtil.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void GfanUtil::login() {
  FacadeCalls::record("GfanUtil.login");
}

void GfanUtil::logout() {
  FacadeCalls::record("GfanUtil.logout");
}

}  // namespace cc::vyx::velisse::utils
