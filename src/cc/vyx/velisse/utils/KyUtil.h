#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The KuaiYong store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class KyUtil {
 public:
  KyUtil() = delete;

  static void login();
  static void userCenter();
};

}  // namespace cc::vyx::velisse::utils
