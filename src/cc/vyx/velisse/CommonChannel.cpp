/*
 * Routes login, start-up, pause, toolbar and quitting to the store helper that matches the build's
 * sales channel. Each method asks getPlatform() for the channel and compares it by exact text, so
 * at most one helper acts per call. A channel a method does not list does nothing there, except in
 * login(), which falls back to the game's own commands, and exit(), which quits. The login flag is
 * the only state changed here, and exit() is what clears it.
 */
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/utils/stores/BaiduUtil.h"
#include "cc/vyx/velisse/utils/stores/GfanUtil.h"
#include "cc/vyx/velisse/utils/stores/KyUtil.h"
#include "cc/vyx/velisse/utils/stores/Nd91Util.h"
#include "cc/vyx/velisse/utils/stores/NduoUtil.h"
#include "cc/vyx/velisse/utils/stores/Qh360Util.h"
#include "cc/vyx/velisse/utils/stores/TencentUtil.h"
#include "platform/core/NativeApplication.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse {

namespace {

void quit() {
  platform::NativeApplication::instance().exit(0);
}

}  // namespace

// A set platformName wins outright. The system string is only searched when it is empty, with
// "IOS" tested before "AND".
std::string Common::getPlatform() {
  if (!platformName.empty()) return platformName;
  std::string svd = vorn::system::System::SVD();
  if (svd.find("IOS") != std::string::npos) return "IOS";
  if (svd.find("AND") != std::string::npos) return "AND";
  return "";
}

void Common::login() {
  std::string channel = getPlatform();
  if (channel == "360") return utils::Qh360Util::login();
  if (channel == "Baidu") return utils::BaiduUtil::login();
  if (channel == "Tencent") return utils::TencentUtil::login();
  if (channel == "Nduo") return utils::NduoUtil::login();
  if (channel == "Gfan") return utils::GfanUtil::login();
  if (channel == "Nd91") return utils::Nd91Util::login();
  if (channel == "KY") return utils::KyUtil::login();
  auto user = data::UserData::getInstance();
  // Without a stored account name there is nothing to send, so the server is asked for a guest
  // registration instead.
  if (user->acct().empty()) {
    Command::send(Command::LOGIN_AUTO_KEY);
  } else {
    Command::send(Command::LOGIN_KEY, {{"acct", user->acct()}, {"pwd", user->loginPassword()}});
  }
}

void Common::initPlatform() {
  std::string channel = getPlatform();
  if (channel == "360") utils::Qh360Util::init();
  if (channel == "Baidu") utils::BaiduUtil::init();
  if (channel == "Tencent") utils::TencentUtil::init();
  if (channel == "Nduo") utils::NduoUtil::init();
  if (channel == "Gfan") utils::GfanUtil::init();
  if (channel == "Nd91") utils::Nd91Util::init();
  if (channel == "KY") utils::KyUtil::init();
}

void Common::gameCenter() {
  std::string channel = getPlatform();
  if (channel == "Nd91") utils::Nd91Util::platform();
  if (channel == "KY") utils::KyUtil::userCenter();
}

void Common::pause() {
  if (getPlatform() == "Nd91") utils::Nd91Util::pause();
}

void Common::show() {
  if (getPlatform() == "Nd91") utils::Nd91Util::showToolBar();
}

void Common::hide() {
  if (getPlatform() == "Nd91") utils::Nd91Util::hideToolBar();
}

void Common::exit() {
  // The flag is cleared before the store is called, so a second exit() after the store's logout
  // takes this line and ends the process.
  if (!isLogin) return quit();
  isLogin = false;
  std::string channel = getPlatform();
  if (channel == "360") return utils::Qh360Util::exitSDKHandle();
  if (channel == "Baidu") return utils::BaiduUtil::exitGame();
  if (channel == "Tencent") return utils::TencentUtil::logout();
  if (channel == "Gfan") return utils::GfanUtil::logout();
  // Reached by every channel without a logout branch above, such as "Nd91", "KY" or a plain build.
  quit();
}

}  // namespace cc::vyx::velisse
