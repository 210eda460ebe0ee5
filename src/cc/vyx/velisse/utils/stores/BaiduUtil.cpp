/*
 * Connects the game's login to the Baidu add-on through one StoreAddon link. A login opens the
 * add-on on first use and starts its login operation; the answer comes back later through
 * onStatus, which extracts the token and sends the login command.
 */
#include "cc/vyx/velisse/utils/stores/BaiduUtil.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

namespace cc::vyx::velisse::utils {

bool BaiduUtil::isInit = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

}  // namespace

void BaiduUtil::init() {
  if (isInit) return;
  // A failed open leaves isInit false, so the next login looks for the add-on again.
  if (!link().open(ADDON, onStatus)) return;
  isInit = true;
  link().call("BaiduInit", {false, StoreAddon::setting(APP_ID_SETTING),
                            StoreAddon::setting(API_KEY_SETTING), Common::server + ENDPOINT});
}

void BaiduUtil::login() {
  FacadeCalls::record("BaiduUtil.login");
  init();
  link().login("BaiduLogIn", {false});
}

void BaiduUtil::userInit(const std::string& id, const std::string& name) {
  FacadeCalls::record("BaiduUtil.userInit");
  link().call("BaiduUserInit", {id, name});
}

void BaiduUtil::exitGame() {
  FacadeCalls::record("BaiduUtil.exitGame");
  link().call("BaiduExit");
}

void BaiduUtil::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("BaiduUtil status " + code);
  if (code == "BaiduInit") {
    isInit = true;
  } else if (code == "BaiduLogin") {
    StoreAddon::busy(false);
    // "accessToken=abc" gives "abc". A payload without the marker, or with nothing besides it,
    // sends no command, but the progress bar has already been taken down.
    auto token = StoreAddon::removeMarker(payload, "accessToken=");
    if (token && !token->empty()) Command::send(Command::BAIDU_LOGIN_KEY, {{"token", *token}});
  }
}

void BaiduUtil::reset() {
  link().close();
  isInit = false;
}

}  // namespace cc::vyx::velisse::utils
