#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Gfan store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class GfanUtil {
 public:
  GfanUtil() = delete;

  static void login();
  static void logout();
};

}  // namespace cc::vyx::velisse::utils
