#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The 91 platform's login service, centre and tool bar over the vendor's add-on. Without the
// add-on nothing is initialised and a login sends nothing.
class Nd91Util {
 public:
  Nd91Util() = delete;

  static constexpr const char* ADDON = "store.nd91";
  static constexpr const char* APP_ID_SETTING = "VELISSE_ND91_APP_ID";
  static constexpr const char* APP_KEY_SETTING = "VELISSE_ND91_APP_KEY";
  static constexpr const char* INIT_NOTIFICATION = "kNdCPInitDidFinishNotification";
  static constexpr const char* LOGIN_NOTIFICATION = "kNdCPLoginNotification";
  static constexpr const char* LEAVE_NOTIFICATION = "kNdCPLeavePlatformNotification";

  static bool isInit;
  static bool isShow;

  static void init();
  static void login();
  static void platform();
  static void pause();
  static void showToolBar();
  static void hideToolBar();
  static void onStatus(const std::string& code, const std::string& payload);
  // Back to a fresh process (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
