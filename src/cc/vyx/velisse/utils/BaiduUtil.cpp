/*
 * Reports each call by name to FacadeCalls; the id and name given to userInit() are ignored and
 * not reported.
 */
#include "cc/vyx/velisse/utils/BaiduUtil.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void BaiduUtil::login() {
  FacadeCalls::record("BaiduUtil.login");
}

void BaiduUtil::userInit(const std::string& /*id*/, const std::string& /*name*/) {
  FacadeCalls::record("BaiduUtil.userInit");
}

void BaiduUtil::exitGame() {
  FacadeCalls::record("BaiduUtil.exitGame");
}

}  // namespace cc::vyx::velisse::utils
