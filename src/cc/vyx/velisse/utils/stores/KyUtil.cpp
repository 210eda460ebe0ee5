/*
 * Drives the KuaiYong add-on and receives its answers as a delegate object instead of through
 * status events. init() opens the add-on, hands it the single instance and then starts the SDK;
 * the login callbacks turn the token they are given into the login command.
 */
#include "cc/vyx/velisse/utils/stores/KyUtil.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

namespace cc::vyx::velisse::utils {

bool KyUtil::isInit = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

}  // namespace

// The strong reference that keeps the delegate alive until reset().
std::shared_ptr<KyUtil>& KyUtil::instance() {
  static std::shared_ptr<KyUtil> one;
  return one;
}

std::shared_ptr<KyUtil> KyUtil::getInstance() {
  if (!instance()) instance() = std::make_shared<KyUtil>(Private{});
  return instance();
}

void KyUtil::init() {
  if (isInit) return;
  // No handler is passed, so no status listener is attached; the answers come through the
  // delegate, which is why it is set before initSDK.
  if (!link().open(ADDON, nullptr)) return;
  isInit = true;
  // The add-on holds its delegate weakly or not at all: the instance lives in instance().
  link().call("setDelegate", {platform::Value(getInstance())});
  link().call("changeLogOption", {"1"});
  link().call("initSDK");
}

void KyUtil::login() {
  FacadeCalls::record("KyUtil.login");
  init();
  // A plain call, not link().login, so no progress bar is raised and the callbacks have none to
  // take down.
  link().call("showUserView");
}

void KyUtil::userCenter() {
  FacadeCalls::record("KyUtil.userCenter");
  link().call("setUpUser");
}

void KyUtil::sendLogin(const std::string& token) {
  if (token.empty()) return;
  Command::send(Command::KY_LOGIN_KEY, {{"acct", token}});
}

void KyUtil::loginCallBack(const std::string& token) {
  StoreAddon::trace("KyUtil loginCallBack");
  sendLogin(token);
}

void KyUtil::quickLogCallBack(const std::string& token) {
  StoreAddon::trace("KyUtil quickLogCallBack");
  sendLogin(token);
}

// Shows the add-on's login view again, so that another account can log in without a restart.
void KyUtil::logOutCallBack(const std::string& /*id*/) {
  StoreAddon::trace("KyUtil logOutCallBack");
  link().call("changeLogOption", {"1"});
  link().call("showUserView");
}

void KyUtil::reset() {
  link().close();
  isInit = false;
  instance().reset();
}

}  // namespace cc::vyx::velisse::utils
