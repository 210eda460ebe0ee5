/*
 * Carries the Gfan login from the game to the add-on and back. login() initialises on demand and
 * starts the operation; onStatus receives the JSON answer and forwards the uid and token under the
 * Nduo login command. A logout is finished by the add-on's own status, which exits the game.
 */
#include "cc/vyx/velisse/utils/stores/GfanUtil.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

namespace cc::vyx::velisse::utils {

bool GfanUtil::isInit = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

}  // namespace

void GfanUtil::init() {
  if (isInit) return;
  if (!link().open(ADDON, onStatus)) return;
  link().call("GfanInit", {false, "0", StoreAddon::setting(APP_ID_SETTING),
                           StoreAddon::setting(TITLE_SETTING)});
  isInit = true;
}

void GfanUtil::login() {
  FacadeCalls::record("GfanUtil.login");
  init();
  link().login("GfanLogIn", {"all"});
}

void GfanUtil::logout() {
  FacadeCalls::record("GfanUtil.logout");
  link().call("GfanLogout");
}

void GfanUtil::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("GfanUtil status " + code);
  if (code == "GfanLogin") {
    // loginAnswer takes the progress bar down even for a refused login, and gives nothing unless
    // resultCode is 1, so the early returns below leave no bar behind.
    auto json = StoreAddon::loginAnswer(payload, 1);
    if (!json) return;
    std::string token = StoreAddon::textOf(*json, "userToken");
    std::string uid = StoreAddon::textOf(*json, "uid");
    // The uid alone is public; the server checks the token against it.
    if (token.empty() || uid.empty()) return;
    Command::send(Command::NDUO_LOGIN_KEY, {{"acct", uid}, {"token", token}});
  } else if (code == "GfanLogout") {
    Common::exit();
  }
}

void GfanUtil::reset() {
  link().close();
  isInit = false;
}

}  // namespace cc::vyx::velisse::utils
