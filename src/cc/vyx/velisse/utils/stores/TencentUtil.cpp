/*
 * Connects the store login to the rest of the client: requests go out through one shared add-on
 * link, and answers come back as status codes to onStatus, which turns a successful login into a
 * server command and a logout into an exit. login() calls init() itself, so no earlier call is
 * needed.
 */
#include "cc/vyx/velisse/utils/stores/TencentUtil.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

namespace cc::vyx::velisse::utils {

bool TencentUtil::isInit = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

}  // namespace

void TencentUtil::init() {
  if (isInit) return;
  // Without the add-on the flag stays false, so the next login looks it up again.
  if (!link().open(ADDON, onStatus)) return;
  isInit = true;
  link().call(
      "TencentInit",
      {false, StoreAddon::setting(QQ_APP_ID_SETTING), StoreAddon::setting(QQ_APP_KEY_SETTING),
       StoreAddon::setting(WX_APP_ID_SETTING), StoreAddon::setting(WX_APP_SECRET_SETTING), "1"});
}

void TencentUtil::login() {
  FacadeCalls::record("TencentUtil.login");
  init();
  link().login("TencentLogIn", {"all"});
}

void TencentUtil::logout() {
  FacadeCalls::record("TencentUtil.logout");
  link().call("TencentLogout");
}

void TencentUtil::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("TencentUtil status " + code);
  if (code == "TencentInit") {
    isInit = true;
  } else if (code == "TencentLogin") {
    auto json = StoreAddon::loginAnswer(payload, 0);
    // A result code other than 0 ends here, with the busy indicator already gone.
    if (!json) return;
    std::string openId = StoreAddon::textOf(*json, "open_id");
    std::string token = StoreAddon::textOf(*json, "access_token");
    // The open id alone is public; the server checks the token against it.
    if (openId.empty() || token.empty()) return;
    Command::send(Command::TENCENT_LOGIN_KEY, {{"acct", openId}, {"token", token}});
  } else if (code == "TencentLogout") {
    Common::exit();
  }
}

void TencentUtil::reset() {
  link().close();
  isInit = false;
}

}  // namespace cc::vyx::velisse::utils
