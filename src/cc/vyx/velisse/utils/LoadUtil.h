#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cc::vyx::velisse::utils {

// Reads the configuration (the game servers and service addresses), ranks the servers by the
// server load list, then loads every table the resource list names into the table registry.
class LoadUtil {
 public:
  // The longest server load list taken; a longer one fails like an unreachable one.
  static constexpr std::uint64_t MAX_LOAD_LIST_BYTES = 64 << 10;

  static std::function<void()> onComplete;
  // The loading's percentage: 0 to 90 while tables load, then 100.
  static std::function<void(int)> onProgress;

  // Starts the loading; it ends with one call of onComplete, once every table that could be
  // read is registered.
  static void initLoad();
  static bool isRunning();

  // The configuration file's settings and servers (also when the file is missing or broken:
  // then nothing changes).
  static void readConfig();
  // Applies a server load list's text to the configured servers, then ranks them.
  static void readLoadList(const std::string& text);
};

}  // namespace cc::vyx::velisse::utils
