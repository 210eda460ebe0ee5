/*
 * Removes a file and then looks for it again, so success needs both a good result from the removal
 * and no file left. The flag in the log line is true when the file is still there.
 */
#include "cc/vyx/velisse/utils/DeleteFile.h"

#include "platform/io/Files.h"
#include "vorn/utils/debug/Debug.h"

namespace cc::vyx::velisse::utils {

bool DeleteFile(const std::string& value) {
  if (!platform::Files::exists(value)) return true;
  bool gone = platform::Files::remove(value);
  bool left = platform::Files::exists(value);
  vorn::utils::debug::Debug::println(
      platform::Value("DeleteFile:" + value + ":" + (left ? "true" : "false")));
  return gone && !left;
}

}  // namespace cc::vyx::velisse::utils
