/*
 * Passes logins to the Nduo add-on and its answers back to the game. login() initialises when
 * needed and starts the operation, and onStatus sends the user token on as the account once the
 * answer is accepted. A logout status exits the game.
 */
#include "cc/vyx/velisse/utils/stores/NduoUtil.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

namespace cc::vyx::velisse::utils {

bool NduoUtil::isInit = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

}  // namespace

void NduoUtil::init() {
  // isInit is set only after a successful open, so a missing add-on is looked for again at each
  // login.
  if (isInit) return;
  if (!link().open(ADDON, onStatus)) return;
  isInit = true;
  link().call("NduoInit", {false, "0", StoreAddon::setting(APP_ID_SETTING),
                           StoreAddon::setting(TITLE_SETTING)});
}

void NduoUtil::login() {
  FacadeCalls::record("NduoUtil.login");
  init();
  link().login("NduoLogIn", {"all"});
}

void NduoUtil::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("NduoUtil status " + code);
  if (code == "NduoLogin") {
    // An answer whose resultCode is not 1 ends here, with the progress bar already down.
    auto json = StoreAddon::loginAnswer(payload, 1);
    if (!json) return;
    std::string token = StoreAddon::textOf(*json, "userToken");
    if (token.empty()) return;
    Command::send(Command::NDUO_LOGIN_KEY, {{"acct", token}});
  } else if (code == "NduoLogout") {
    Common::exit();
  }
}

void NduoUtil::reset() {
  link().close();
  isInit = false;
}

}  // namespace cc::vyx::velisse::utils
