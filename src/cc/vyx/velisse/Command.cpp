/*
 * Turns a command id and its named values into a form, signs it once there is a player id, and
 * hands it to the HTTP transport. The id alone picks the endpoint and the form's "m", so send and
 * getGet build the same request from it. Answers come back as transport events to the listeners of
 * one shared instance, which send creates first so that they are attached before a request starts.
 * The instance's failed_ flag then tells send's end callback whether a reply that did arrive still
 * counts as a failure.
 */
#include "cc/vyx/velisse/Command.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/utils/UrlPolicy.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/MainLoop.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace cc::vyx::velisse {

namespace {

constexpr const char* kGameEndpoint = "gf.action";
constexpr const char* kShow = "show";

std::weak_ptr<INavigator>& navigatorLink() {
  static std::weak_ptr<INavigator> link;
  return link;
}

void showProBar(bool show) {
  if (auto navigator = Command::navigator()) navigator->showProBar(show);
}

// Being listed here is what makes a command a store login: isStoreLogin, and through it methodOf
// and hiddenFields, follow from a non-null result.
const char* storeEndpoint(std::int32_t cmd) {
  switch (cmd) {
    case Command::QH360_LOGIN_KEY:
      return "pay_360.action";
    case Command::BAIDU_LOGIN_KEY:
      return "pay_baidu.action";
    case Command::TENCENT_LOGIN_KEY:
      return "pay_qq.action";
    case Command::NDUO_LOGIN_KEY:
      return "pay_nduo.action";
    case Command::GFAN_LOGIN_KEY:
      return "pay_gfan.action";
    case Command::ND91_LOGIN_KEY:
      return "pay_nd91.action";
    case Command::KY_LOGIN_KEY:
      return "pay_ky.action";
    default:
      return nullptr;
  }
}

// Names that formOf fills in itself; a sender's field so named is skipped, so it cannot stand
// beside the signed value.
bool isProtocolField(const std::string& name) {
  return name == "v" || name == "t" || name == "pid" || name == "sn";
}

std::vector<std::string> hiddenFields(std::int32_t cmd) {
  // An app-store login's account is the store's user id.
  if (Command::isStoreLogin(cmd)) return {"acct"};
  return {};
}

// Rounds down to whole milliseconds, with no fraction or exponent in the text: 1234.9 gives
// "1234".
std::string wholeMs(double ms) {
  return std::to_string(static_cast<std::int64_t>(std::floor(ms)));
}

}  // namespace

// The listeners capture a bare this, so the destructor must detach them; they are kept as members
// because removal needs the same objects.
Command::Command(Private) {
  complete_ = platform::makeListener([this](platform::Event& e) { onComplete(e); });
  timeout_ = platform::makeListener([this](platform::Event& e) { onTimeout(e); });
  ioError_ = platform::makeListener([this](platform::Event& e) { onIoError(e); });
  auto transport = vorn::net::HttpRequest::getInstance();
  transport->addEventListener(vorn::events::RequestEvent::COMPLETE, complete_);
  transport->addEventListener(vorn::events::RequestEvent::REQUEST_TIMEOUT, timeout_);
  transport->addEventListener(platform::ErrorEvent::IO_ERROR, ioError_);
}

Command::~Command() {
  if (auto transport = vorn::net::HttpRequest::getInstance()) {
    transport->removeEventListener(vorn::events::RequestEvent::COMPLETE, complete_);
    transport->removeEventListener(vorn::events::RequestEvent::REQUEST_TIMEOUT, timeout_);
    transport->removeEventListener(platform::ErrorEvent::IO_ERROR, ioError_);
  }
}

// Hands out the slot itself, so callers can fill, reset or test it without creating an instance.
std::shared_ptr<Command>& Command::instance() {
  static std::shared_ptr<Command> one;
  return one;
}

std::shared_ptr<Command> Command::getInstance() {
  auto& one = instance();
  if (!one) one = std::make_shared<Command>(Private{});
  return one;
}

void Command::dispose() {
  instance().reset();
  clearData();
}

std::string Command::methodOf(std::int32_t cmd) {
  switch (cmd) {
    case LOGIN_KEY:
    case USERS_LOGIN_KEY:
      return "login";
    case REG_KEY:
    case CREATE_KEY:
      return "reg";
    case CREATE_AUTO_KEY:
    case LOGIN_AUTO_KEY:
      return "autoReg";
    case CODE_KEY:
      return "gcode";
    case IM_KEY:
      return "im";
    case BUNDLE_KEY:
      return "buldle";
    default:
      // For example, 50010 is a store login and gives "login", while 10001 gives "show" and formOf
      // adds showId=10001.
      return isStoreLogin(cmd) ? "login" : kShow;
  }
}

bool Command::isStoreLogin(std::int32_t cmd) {
  return storeEndpoint(cmd) != nullptr;
}

std::string Command::endpointOf(std::int32_t cmd) {
  const char* file = storeEndpoint(cmd);
  return Common::server + (file ? file : kGameEndpoint);
}

platform::FormFields Command::formOf(std::int32_t cmd, const Fields& data) {
  platform::FormFields form;
  std::string m = methodOf(cmd);
  form.emplace_back("m", m);
  if (m == kShow) form.emplace_back("showId", std::to_string(cmd));
  for (const auto& [name, value] : data) {
    if (isProtocolField(name)) continue;
    form.emplace_back(name, value.toString());
  }
  // Taken once, because the signature must cover the very text sent as "t": with pid "7" and t
  // "1234", sn is the MD5 of "71234" followed by the key.
  std::string t = wholeMs(Common::getTimer());
  form.emplace_back("v", Common::versionServer);
  form.emplace_back("t", t);
  const std::string& pid = data::UserData::getInstance()->pid();
  if (!pid.empty()) {
    form.emplace_back("pid", pid);
    form.emplace_back("sn", Common::getMD5(pid + t + Common::key));
  }
  return form;
}

std::string Command::getGet(std::int32_t cmd, const Fields& data) {
  return endpointOf(cmd) + "?" + platform::UrlEncoding::encodeFields(formOf(cmd, data));
}

void Command::send(std::int32_t cmd, const Fields& data, const std::string& method, bool bared,
                   Failure failed) {
  getInstance();
  if (bared) showProBar(true);
  std::string endpoint = endpointOf(cmd);
  // Only https, or plain http to this machine, may carry a form: a signed request to anywhere
  // else would travel in the clear.
  if (!utils::UrlPolicy::isSecureOrLoopback(endpoint)) {
    // Reported like a failed transport, so whoever waits is told.
    platform::MainLoop::instance().post([failed] {
      auto transport = vorn::net::HttpRequest::getInstance();
      platform::ErrorEvent error(platform::ErrorEvent::IO_ERROR, "endpoint refused");
      // Runs from the main loop, not inside send; onIoError hides the busy indicator and shows the
      // message before the sender's failure function is called.
      if (transport) transport->dispatchEvent(error);
      if (failed) failed();
    });
    return;
  }
  if (auto transport = vorn::net::HttpRequest::getInstance())
    transport->setMaxReplyBytes(Common::maxReplyBytes);
  vorn::net::HttpRequest::Ended ended;
  if (failed) {
    ended = [failed](vorn::net::HttpRequest::Ending ending) {
      // Uses instance(), not getInstance(), so a disposed instance stays gone and counts as a
      // failure. Since handle clears failed_ at the start of each reply, the flag must be read
      // before the next reply is handled.
      auto self = instance();
      bool replied = ending == vorn::net::HttpRequest::Ending::Replied;
      if (!replied || !self || self->failed_) failed();
    };
  }
  // The comparison is exact, so "get" in lower case is not taken as "GET".
  vorn::net::HttpRequest::send(cmd, endpoint, formOf(cmd, data), method != "GET", hiddenFields(cmd),
                               std::move(ended));
}

void Command::setNavigator(std::weak_ptr<INavigator> navigator) {
  navigatorLink() = std::move(navigator);
}

std::shared_ptr<INavigator> Command::navigator() {
  return navigatorLink().lock();
}

}  // namespace cc::vyx::velisse
