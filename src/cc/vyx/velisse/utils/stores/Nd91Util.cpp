/*
 * Ties the 91 platform's login, centre and tool bar to the game's own login flow. The add-on
 * reports through onStatus: a login notice carries XML with a result and an error code, while a
 * leave notice makes the code ask the add-on who is logged in now. Both can end in sendLogin,
 * which fetches the session and sends the command. isShow mirrors the tool bar, so repeated show
 * or hide calls reach the add-on once.
 */
#include "cc/vyx/velisse/utils/stores/Nd91Util.h"

#include <cstdlib>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"
#include "platform/io/Xml.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/PopupManager.h"

namespace cc::vyx::velisse::utils {

bool Nd91Util::isInit = false;
bool Nd91Util::isShow = false;

namespace {

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

void removePopups() {
  if (auto manager = vorn::utils::PopupManager::getInstance()) manager->removeAllPopup();
}

bool logined() {
  return link().call("isLogined").toBool();
}

std::string loginUin() {
  return link().call("loginUin").toString();
}

// Both the account and a session are needed. Common::uin is set only when the command is really
// sent, and loginNotice later relies on it to tell whether there is an account to drop.
void sendLogin(const std::string& uin) {
  std::string session = link().call("sessionId").toString();
  if (uin.empty() || session.empty()) return;
  Common::uin = uin;
  Command::send(Command::ND91_LOGIN_KEY, {{"acct", uin}, {"sessionId", session}});
}

void message(const char* text) {
  Navigator::pop(item::AlertTip::show(text, "", 1), true, vorn::ui::AlignMode::CENTER);
}

// Reads a whole decimal text and gives 0 for anything else: "-12" gives -12, while "" and "12a"
// give 0. In loginNotice, 0 as the result means failure and 0 as the error reaches the default
// case.
long long number(const std::string& text) {
  char* end = nullptr;
  long long n = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0' ? n : 0;
}

void loginNotice(const std::string& payload) {
  StoreAddon::busy(false);
  auto doc = ::platform::Xml::parse(payload);
  if (!doc) return;
  auto root = doc->document_element();
  bool success = number(::platform::Xml::childText(root, "result")) != 0;
  removePopups();
  // The notice alone is not enough: the add-on must also confirm that someone is logged in.
  // Otherwise the error code is looked at.
  if (success && logined()) return sendLogin(loginUin());
  switch (number(::platform::Xml::childText(root, "error"))) {
    case -12:
      // With no account remembered this code is passed over silently; with one, the account is
      // forgotten and the quick login page opens.
      if (!Common::uin.empty()) {
        Common::uin.clear();
        Common::isLogin = false;
        if (auto navigator = Command::navigator()) navigator->flow(Navigator::LOGIN_QUICK);
      }
      break;
    case -8:
      message("登录失败, 该用户未授权");
      break;
    case -6:
      message("登录失败, 无效的应用");
      break;
    case -26001:
      message("有关联的91账号，不能以游客方式登录");
      break;
    default:
      break;
  }
}

void leaveNotice() {
  // Leaving the platform while logged out there hides the tool bar. If the add-on has an account
  // but the game is not yet logged in, that account is used to log in; a game already logged in is
  // left as it is.
  if (!logined()) return Nd91Util::hideToolBar();
  std::string uin = loginUin();
  if (Common::isLogin || uin.empty()) return;
  removePopups();
  sendLogin(uin);
}

}  // namespace

void Nd91Util::init() {
  if (isInit) return;
  if (!link().open(ADDON, onStatus)) return;
  isInit = true;
  // Orientation and rotation are set before the SDK is initialised.
  link().call("NdSetScreenOrientation", {1});
  link().call("NdSetAutoRotation", {false});
  link().call("NdInitSDK", {static_cast<int>(number(StoreAddon::setting(APP_ID_SETTING))),
                            StoreAddon::setting(APP_KEY_SETTING), 1});
}

void Nd91Util::login() {
  FacadeCalls::record("Nd91Util.login");
  init();
  link().login("NdLogin", {0});
}

void Nd91Util::platform() {
  FacadeCalls::record("Nd91Util.platform");
  link().call("NdEnterPlatform", {0});
}

void Nd91Util::pause() {
  FacadeCalls::record("Nd91Util.pause");
  link().call("NdPause");
}

void Nd91Util::showToolBar() {
  FacadeCalls::record("Nd91Util.showToolBar");
  if (isShow) return;
  isShow = true;
  link().call("NdShowToolBar", {0});
}

void Nd91Util::hideToolBar() {
  FacadeCalls::record("Nd91Util.hideToolBar");
  if (!isShow) return;
  isShow = false;
  link().call("NdHideToolBar");
}

void Nd91Util::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("Nd91Util status " + code);
  if (code == LOGIN_NOTIFICATION) {
    loginNotice(payload);
  } else if (code == LEAVE_NOTIFICATION) {
    leaveNotice();
  }
}

void Nd91Util::reset() {
  link().close();
  isInit = false;
  isShow = false;
}

}  // namespace cc::vyx::velisse::utils
