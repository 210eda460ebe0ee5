/*
 * Passes the name of each login or user-centre call to FacadeCalls and nothing more.
 */
#include "cc/vyx/velisse/utils/KyUtil.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void KyUtil::login() {
  FacadeCalls::record("KyUtil.login");
}

void KyUtil::userCenter() {
  FacadeCalls::record("KyUtil.userCenter");
}

}  // namespace cc::vyx::velisse::utils
