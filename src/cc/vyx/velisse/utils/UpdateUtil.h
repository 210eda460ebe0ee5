#pragma once

#include <functional>
#include <string>

namespace cc::vyx::velisse::utils {

// One progress report of the update: a tip line (may be empty) and a value from 0 to 100.
struct UpdateReport {
  std::string tip;
  double value = 0;
};

// Brings the assets up to date against the update server once per run, before the
// configuration and the tables are read: the server's manifest is compared with the local one,
// new and changed files are fetched one at a time, verified by size and MD5 and written to the
// storage folder, and copies the server no longer lists are removed. The local manifest is
// rewritten after every file, so an interrupted update leaves only whole files listed.
class UpdateUtil {
 public:
  static std::function<void()> onComplete;
  static std::function<void(const UpdateReport&)> onProgress;

  // Starts the update; every run ends with exactly one call of onComplete.
  static void initUpdate();
  // Whether a run has started and not yet ended.
  static bool isRunning();
};

}  // namespace cc::vyx::velisse::utils
