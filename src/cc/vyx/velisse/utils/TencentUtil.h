#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Tencent store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class TencentUtil {
 public:
  TencentUtil() = delete;

  static void login();
  static void logout();
};

}  // namespace cc::vyx::velisse::utils
