/*
 * Orders the server list, picks the server to use and publishes its id and addresses in the shared
 * fields. The pick prefers the current sid, then the first usable entry, and finally the front one
 * even if unusable, so only an empty list gives null. Since "first" depends on the order,
 * serverSort has to run before getServer if its ranking is to count.
 */
#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "platform/core/Clock.h"
#include "platform/io/Md5.h"
#include "vorn/utils/debug/Debug.h"

namespace cc::vyx::velisse {

using data::ServerData;
using data::ServerDataPtr;

bool Common::isUsable(const ServerData& server) {
  // A burden that is NaN fails the comparison, so such a server is not usable.
  return server.burden < ServerData::MAINTENANCE_BURDEN && !server.hide;
}

void Common::serverSort() {
  if (servers.size() <= 1) return;
  std::vector<ServerDataPtr> suggested;
  std::vector<ServerDataPtr> others;
  // The walk runs backwards and both sorts are stable, so ties end up in reverse of their former
  // order, and a second call turns them round again.
  for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
    const auto& s = *it;
    // A suggested server under maintenance loses its lead and is ranked by load among the others.
    bool suggest = s->suggest > 0 && s->burden < ServerData::MAINTENANCE_BURDEN;
    (suggest ? suggested : others).push_back(s);
  }
  std::stable_sort(
      suggested.begin(), suggested.end(),
      [](const ServerDataPtr& a, const ServerDataPtr& b) { return a->suggest > b->suggest; });
  // A load that is no number would break the ordering; it goes after every number.
  std::stable_sort(others.begin(), others.end(),
                   [](const ServerDataPtr& a, const ServerDataPtr& b) {
                     bool aNan = std::isnan(a->burden);
                     bool bNan = std::isnan(b->burden);
                     // Two NaN loads count as equal, which the sort needs for a consistent
                     // ordering.
                     if (aNan || bNan) return !aNan && bNan;
                     return a->burden < b->burden;
                   });
  suggested.insert(suggested.end(), others.begin(), others.end());
  servers = std::move(suggested);
}

ServerDataPtr Common::getServerData() {
  if (servers.empty()) return nullptr;
  auto firstUsable = [] {
    auto it = std::find_if(servers.begin(), servers.end(),
                           [](const ServerDataPtr& s) { return isUsable(*s); });
    return it == servers.end() ? nullptr : *it;
  };
  ServerDataPtr picked;
  if (sid >= 0 && servers.size() > 1) {
    auto it = std::find_if(servers.begin(), servers.end(),
                           [](const ServerDataPtr& s) { return s->id == sid && isUsable(*s); });
    picked = it != servers.end() ? *it : firstUsable();
  } else if (sid >= 0) {
    // The id of a lone server is not compared with sid here; getServer notices the difference and
    // switches.
    if (isUsable(*servers.front())) picked = servers.front();
  } else {
    picked = firstUsable();
  }
  return picked ? picked : servers.front();
}

void Common::getServer() {
  auto s = getServerData();
  if (!s) return;
  if (!testServered) {
    // -1 means that no server was chosen yet, so the id is adopted without reloading the saves.
    if (sid == -1) {
      sid = s->id;
    } else if (s->id != sid) {
      // The login reply will be saved under the server actually used, so its files are the
      // ones to read now.
      sid = s->id;
      // The new sid must already be set, as loadUser reads it, and the reset clears the old
      // server's user before the other files are read.
      data::UserData::getInstance()->reset();
      loadUser();
      loadData();
    }
    server = s->url;
    ips = s->url;
  } else {
    // In test mode the choice is forgotten and server points to ip1, while ips still gets the
    // picked server's url.
    sid = -1;
    server = ip1;
    ips = s->url;
  }
  vorn::utils::debug::Debug::println(platform::Value("sid:" + std::to_string(sid) +
                                                     ":serverd:" + std::to_string(s->id) + ":" +
                                                     s->url + ":Common.server :" + server));
}

ServerDataPtr Common::getIPServerData(std::string_view ip) {
  // An empty text would be found in every url and match the last server.
  if (ip.empty()) return nullptr;
  // A part of the url is enough, and the entry nearest the end wins.
  for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
    if ((*it)->url.find(ip) != std::string::npos) return *it;
  }
  return nullptr;
}

std::string Common::getMD5(std::string_view value) {
  return platform::Md5::hex(value);
}

double Common::getTimer() {
  return platform::Clock::wallMs();
}

}  // namespace cc::vyx::velisse
