#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Gfan store's login service over the vendor's add-on; its logins go through the Nduo
// login command. Without the add-on nothing is initialised and a login sends nothing.
class GfanUtil {
 public:
  GfanUtil() = delete;

  static constexpr const char* ADDON = "store.gfan";
  static constexpr const char* APP_ID_SETTING = "VELISSE_GFAN_APP_ID";
  static constexpr const char* TITLE_SETTING = "VELISSE_GFAN_TITLE";

  static bool isInit;

  static void init();
  static void login();
  static void logout();
  static void onStatus(const std::string& code, const std::string& payload);
  // Back to a fresh process (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
