#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The Nduo store's login service over the vendor's add-on. Without the add-on nothing is
// initialised and a login sends nothing.
class NduoUtil {
 public:
  NduoUtil() = delete;

  static constexpr const char* ADDON = "store.nduo";
  static constexpr const char* APP_ID_SETTING = "VELISSE_NDUO_APP_ID";
  static constexpr const char* TITLE_SETTING = "VELISSE_NDUO_TITLE";

  static bool isInit;

  static void init();
  static void login();
  static void onStatus(const std::string& code, const std::string& payload);
  // Back to a fresh process (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
