#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cc::vyx::velisse::data {

// One game server of the server list: an entry of the configuration file and its load.
class ServerData {
 public:
  // The load at which, or from which, a server counts as under maintenance.
  static constexpr double MAINTENANCE_BURDEN = 1000;

  std::int32_t id = 0;
  std::string name;
  // The server's base URL.
  std::string url;
  std::int32_t sort = 0;
  std::int32_t suggest = 0;
  double burden = 0;
  bool hide = false;

  // A negative load, or one that is no number, means maintenance.
  void setBurden(double load);
  // Hidden only for the exact text "true".
  void setHide(std::string_view attribute) { hide = attribute == "true"; }
};

using ServerDataPtr = std::shared_ptr<ServerData>;

}  // namespace cc::vyx::velisse::data
