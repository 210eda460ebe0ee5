/*
 * Login passes its qualified name to FacadeCalls::record and returns no result.
 */
#include "cc/vyx/velisse/utils/NduoUtil.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void NduoUtil::login() {
  FacadeCalls::record("NduoUtil.login");
}

}  // namespace cc::vyx::velisse::utils
