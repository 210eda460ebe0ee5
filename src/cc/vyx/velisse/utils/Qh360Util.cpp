/*
 * Each operation passes its qualified name to FacadeCalls::record and returns. The arguments of
 * userInit and startAnti are ignored, so their values change nothing.
 */
#include "cc/vyx/velisse/utils/Qh360Util.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void Qh360Util::login() {
  FacadeCalls::record("Qh360Util.login");
}

void Qh360Util::userInit(const std::string& /*id*/, const std::string& /*name*/) {
  FacadeCalls::record("Qh360Util.userInit");
}

void Qh360Util::startAnti(bool /*isInit*/) {
  FacadeCalls::record("Qh360Util.startAnti");
}

void Qh360Util::exitSDKHandle() {
  FacadeCalls::record("Qh360Util.exitSDKHandle");
}

}  // namespace cc::vyx::velisse::utils
