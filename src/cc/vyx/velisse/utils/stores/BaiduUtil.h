#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Baidu store's login service over the vendor's add-on. Without the add-on nothing is
// initialised and a login sends nothing.
class BaiduUtil {
 public:
  BaiduUtil() = delete;

  static constexpr const char* ADDON = "store.baidu";
  static constexpr const char* APP_ID_SETTING = "VELISSE_BAIDU_APP_ID";
  static constexpr const char* API_KEY_SETTING = "VELISSE_BAIDU_API_KEY";
  static constexpr const char* ENDPOINT = "pay_baidu.action";

  static bool isInit;

  static void init();
  static void login();
  static void userInit(const std::string& id, const std::string& name);
  static void exitGame();
  static void onStatus(const std::string& code, const std::string& payload);
  // Back to a fresh process (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
