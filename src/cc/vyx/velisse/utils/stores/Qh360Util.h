#pragma once

#include <cstdint>
#include <string>

namespace cc::vyx::velisse::utils {

// The Qihoo 360 store's login service and its anti-addiction checks, over the vendor's add-on.
// Without the add-on nothing is initialised and a login sends nothing.
class Qh360Util {
 public:
  Qh360Util() = delete;

  static constexpr const char* ADDON = "store.qh360";
  // The build's settings handed to the add-on (never logged or shown).
  static constexpr const char* PRODUCT_SETTING = "VELISSE_QH360_PRODUCT";
  static constexpr const char* TOKEN_URL_SETTING = "VELISSE_QH360_TOKEN_URL";
  static constexpr const char* ENDPOINT = "pay_360.action";
  static constexpr const char* REAL_NAME_PROMPT = "你还未实名注册，是否注册？";

  static bool isInit;
  static std::int32_t antiStatus;
  static std::int32_t antiAllTime;

  static void init();
  static void login();
  static void switchAccount();
  static void userInit(const std::string& id, const std::string& name);
  // Arms the one anti-addiction query (a pending one is dropped); `isInit` restarts the sum.
  static void startAnti(bool isInit = false);
  static void antiAddiction();
  static void realNameReg();
  static void exitSDKHandle();
  static void onStatus(const std::string& code, const std::string& payload);

  // Whether an anti-addiction query is armed.
  static bool antiPending();
  // Back to a fresh process: add-on forgotten, timer dropped (for tests).
  static void reset();
};

}  // namespace cc::vyx::velisse::utils
