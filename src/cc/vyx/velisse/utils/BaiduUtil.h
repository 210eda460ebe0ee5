#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Baidu store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class BaiduUtil {
 public:
  BaiduUtil() = delete;

  static void login();
  static void userInit(const std::string& id, const std::string& name);
  static void exitGame();
};

}  // namespace cc::vyx::velisse::utils
