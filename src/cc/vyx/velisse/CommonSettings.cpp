/*
 * Defines the shared settings with their defaults, fills part of them from environment variables
 * and puts them back. initialize touches only the language, the addresses, the key and the reply
 * limit; server choice and login state are left alone. resetSettings repeats the defaults by hand,
 * so a changed default must be changed in both places.
 */
#include <charconv>
#include <cstdlib>

#include "cc/vyx/velisse/Common.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse {

namespace {

constexpr const char* kLanguage = "zh-CN";
constexpr const char* kVersion = "2.0";

// An unset variable and an empty one read the same. The text is copied at once because the pointer
// belongs to the environment and may not outlast a change to it.
std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A positive whole number of bytes, or the default.
std::uint64_t byteSetting(const std::string& text, std::uint64_t fallback) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "4096" is taken, while "4k", "-1", "0" and a number beyond 64
  // bits give the fallback.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0)
    return fallback;
  return value;
}

}  // namespace

std::string Common::server;
std::string Common::ips;
std::string Common::ip1;
// -1 stands for no server chosen; getServer then adopts the id of the one it picks.
std::int32_t Common::sid = -1;
std::vector<data::ServerDataPtr> Common::servers;
bool Common::testServered = false;
bool Common::tested = false;
std::string Common::update;
std::string Common::adsrv;
std::string Common::home;
std::string Common::loadInfo;
std::string Common::versionCode = kVersion;
std::string Common::versionServer = kVersion;
std::int32_t Common::appid = 0;
std::string Common::key;
std::string Common::platformName = "AND";
bool Common::isLogin = false;
std::string Common::uin;
bool Common::infoActioned = false;
std::uint64_t Common::maxReplyBytes = vorn::net::HttpRequest::DEFAULT_MAX_REPLY_BYTES;

void Common::initialize() {
  // getPath reads this language to fill in asset paths, so it has to be set before paths are asked
  // for.
  vorn::system::System::setLanguage(kLanguage);
  server = fromEnvironment(SERVER_SETTING);
  ips = fromEnvironment(IPS_SETTING);
  ip1 = fromEnvironment(IP1_SETTING);
  update = fromEnvironment(UPDATE_SETTING);
  adsrv = fromEnvironment(ADSRV_SETTING);
  home = fromEnvironment(HOME_SETTING);
  loadInfo = fromEnvironment(LOAD_LIST_SETTING);
  key = fromEnvironment(KEY_SETTING);
  maxReplyBytes = byteSetting(fromEnvironment(MAX_REPLY_SETTING),
                              vorn::net::HttpRequest::DEFAULT_MAX_REPLY_BYTES);
}

void Common::resetSettings() {
  server.clear();
  ips.clear();
  ip1.clear();
  sid = -1;
  servers.clear();
  testServered = false;
  tested = false;
  update.clear();
  adsrv.clear();
  home.clear();
  loadInfo.clear();
  versionCode = kVersion;
  versionServer = kVersion;
  appid = 0;
  key.clear();
  platformName = "AND";
  isLogin = false;
  uin.clear();
  infoActioned = false;
  maxReplyBytes = vorn::net::HttpRequest::DEFAULT_MAX_REPLY_BYTES;
  // Only the remembered sound settings go back; music that is playing is not stopped here.
  bgm.clear();
  isBgm = true;
  volume = 0.5;
}

}  // namespace cc::vyx::velisse
