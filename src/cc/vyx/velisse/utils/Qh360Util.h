#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Qihoo 360 store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class Qh360Util {
 public:
  Qh360Util() = delete;

  static void login();
  static void userInit(const std::string& id, const std::string& name);
  static void startAnti(bool isInit = false);
  static void exitSDKHandle();
};

}  // namespace cc::vyx::velisse::utils
