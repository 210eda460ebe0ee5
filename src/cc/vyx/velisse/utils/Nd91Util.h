#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The 91 platform store's login service. This build carries no such service, so every operation
// only reports its call (FacadeCalls) and does nothing else.
class Nd91Util {
 public:
  Nd91Util() = delete;

  static void login();
  static void platform();
  static void pause();
  static void showToolBar();
  static void hideToolBar();
};

}  // namespace cc::vyx::velisse::utils
