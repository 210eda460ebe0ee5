#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Tencent store's login service (QQ and WeChat) over the vendor's add-on. Without the
// add-on nothing is initialised and a login sends nothing.
class TencentUtil {
 public:
  TencentUtil() = delete;

  static constexpr const char* ADDON = "store.tencent";
  static constexpr const char* QQ_APP_ID_SETTING = "VELISSE_TENCENT_QQ_APP_ID";
  static constexpr const char* QQ_APP_KEY_SETTING = "VELISSE_TENCENT_QQ_APP_KEY";
  static constexpr const char* WX_APP_ID_SETTING = "VELISSE_TENCENT_WX_APP_ID";
  static constexpr const char* WX_APP_SECRET_SETTING = "VELISSE_TENCENT_WX_APP_SECRET";

  static bool isInit;

  static void init();
  static void login();
  static void logout();
  static void onStatus(const std::string& code, const std::string& payload);
  // Back to a fresh process (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
