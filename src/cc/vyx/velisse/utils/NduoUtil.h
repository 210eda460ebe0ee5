#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Nduo store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class NduoUtil {
 public:
  NduoUtil() = delete;

  static void login();
};

}  // namespace cc::vyx::velisse::utils
