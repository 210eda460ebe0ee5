/*
 * Runs two conversations with the Qihoo 360 add-on, both answered through onStatus. A login or
 * account switch yields a token that is sent on as the login command. The anti-addiction check is
 * a loop: startAnti arms a timer, the timer sends the query, and a status of 0 in the answer
 * prompts for real-name registration. Declining the prompt, or the end of the registration, arms
 * the timer again. Any other status leaves it unarmed until startAnti is called again.
 */
#include "cc/vyx/velisse/utils/stores/Qh360Util.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"
#include "platform/core/Timer.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::utils {

bool Qh360Util::isInit = false;
std::int32_t Qh360Util::antiStatus = 0;
std::int32_t Qh360Util::antiAllTime = 0;

namespace {

// Steps for startAnti, in the unit of Timer::callLater. From a fresh sum the waits are 10,800,000
// once, then 1,800,000 four times, which brings the sum to 18,000,000, and 900,000 from then on.
constexpr std::int32_t FIRST_INTERVAL = 10'800'000;
constexpr std::int32_t LONG_INTERVAL = 1'800'000;
constexpr std::int32_t SHORT_INTERVAL = 900'000;
constexpr std::int32_t LONG_SPAN = 18'000'000;

StoreAddon& link() {
  static StoreAddon addon;
  return addon;
}

// The id of the armed query; 0 means none, which is what antiPending() tests.
std::uint64_t& antiTimer() {
  static std::uint64_t id = 0;
  return id;
}

void sendLogin(const std::string& payload) {
  StoreAddon::busy(false);
  // The payload is JSON behind a marker: TokenInfo={"data":{"access_token":"abc"}} sends the token
  // "abc".
  auto info = StoreAddon::removeMarker(payload, "TokenInfo=");
  if (!info) return;
  auto json = StoreAddon::parseObject(*info);
  if (!json || !json->contains("data")) return;
  std::string token = StoreAddon::textOf((*json)["data"], "access_token");
  if (token.empty()) return;
  Command::send(Command::QH360_LOGIN_KEY,
                {{"app_id", std::to_string(Common::appid)}, {"token", token}});
}

void promptRealName() {
  auto box = item::AlertTip::show(Qh360Util::REAL_NAME_PROMPT, "", 3,
                                  platform::makeListener([](platform::Event& event) {
                                    auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
                                    // Closing the box in any way other than ENTER counts as
                                    // declining and arms the next query, so the prompt comes back
                                    // later.
                                    if (close && close->detail == vorn::events::CloseEvent::ENTER) {
                                      Qh360Util::realNameReg();
                                    } else {
                                      Qh360Util::startAnti();
                                    }
                                  }));
  Navigator::pop(box, true, vorn::ui::AlignMode::CENTER);
}

void antiAnswer(const std::string& payload) {
  auto body = StoreAddon::removeMarker(payload, "AntiAddiction=");
  if (!body) return;
  auto json = StoreAddon::parseObject(*body);
  // numberOf gives no value for a missing error_code, and no value also differs from 0, so such an
  // answer is dropped like a reported error.
  if (!json || StoreAddon::numberOf(*json, "error_code") != 0) return;
  // A missing "content" reads as null here and fails the object test. The checks that follow are
  // needed because "ret" and its first element are then read through const references, where an
  // absent key or index is undefined behaviour.
  const auto& content = (*json)["content"];
  if (!content.is_object() || !content.contains("ret")) return;
  const auto& ret = content["ret"];
  if (!ret.is_array() || ret.empty()) return;
  auto status = StoreAddon::numberOf(ret[0], "status");
  // An unreadable status keeps the previous antiStatus; treating it as 0 would raise the prompt.
  if (!status) return;
  Qh360Util::antiStatus = static_cast<std::int32_t>(*status);
  if (Qh360Util::antiStatus == 0) promptRealName();
}

}  // namespace

void Qh360Util::init() {
  if (isInit) return;
  if (!link().open(ADDON, onStatus)) return;
  isInit = true;
  link().call("Qh360Init",
              {StoreAddon::setting(PRODUCT_SETTING), "10", data::UserData::getInstance()->pid(),
               Common::server + ENDPOINT, StoreAddon::setting(TOKEN_URL_SETTING),
               Common::server + ENDPOINT + "?m=user&token="});
}

void Qh360Util::login() {
  FacadeCalls::record("Qh360Util.login");
  init();
  link().login("Qh360LogIn", {false, true});
}

void Qh360Util::switchAccount() {
  FacadeCalls::record("Qh360Util.switchAccount");
  init();
  link().login("Qh360SwitchAccount", {true});
}

void Qh360Util::userInit(const std::string& id, const std::string& name) {
  FacadeCalls::record("Qh360Util.userInit");
  link().call("Qh360UserInit", {id, name});
}

// The parameter hides the static isInit flag inside this method: it restarts the sum and has
// nothing to do with the add-on's initialisation.
void Qh360Util::startAnti(bool isInit) {
  FacadeCalls::record("Qh360Util.startAnti");
  platform::Timer::cancelCall(antiTimer());
  if (isInit) antiAllTime = 0;
  std::int32_t interval = antiAllTime <= 0          ? FIRST_INTERVAL
                          : antiAllTime < LONG_SPAN ? LONG_INTERVAL
                                                    : SHORT_INTERVAL;
  // The sum grows when a query is armed, not when it fires, so the next call already sees this
  // interval.
  antiAllTime += interval;
  antiTimer() = platform::Timer::callLater(interval, [] {
    // Cleared before the query goes out, so antiPending() is false while the answer is awaited and
    // a timer armed by that answer is not overwritten.
    antiTimer() = 0;
    antiAddiction();
  });
}

void Qh360Util::antiAddiction() {
  init();
  link().call("Qh360AntiAddiction");
}

void Qh360Util::realNameReg() {
  init();
  link().login("Qh360RealNameReg", {true});
}

void Qh360Util::exitSDKHandle() {
  FacadeCalls::record("Qh360Util.exitSDKHandle");
  link().call("ExitSDKHandle", {0});
}

void Qh360Util::onStatus(const std::string& code, const std::string& payload) {
  StoreAddon::trace("Qh360Util status " + code);
  if (code == "Qh360Init") {
    isInit = true;
  } else if (code == "Qh360Login" || code == "Qh360SwitchAccount") {
    sendLogin(payload);
  } else if (code == "Qh360AntiAddiction") {
    antiAnswer(payload);
  } else if (code == "Qh360RealNameReg") {
    StoreAddon::busy(false);
    // The payload is not examined: whatever the registration's outcome, the next query finds out
    // the status.
    startAnti();
  } else if (code == "Qh360ExitGame") {
    Common::exit();
  }
}

bool Qh360Util::antiPending() {
  return antiTimer() != 0;
}

void Qh360Util::reset() {
  // The timer goes first, since a late query would call init() and open the add-on again.
  platform::Timer::cancelCall(antiTimer());
  antiTimer() = 0;
  link().close();
  isInit = false;
  antiStatus = 0;
  antiAllTime = 0;
}

}  // namespace cc::vyx::velisse::utils
