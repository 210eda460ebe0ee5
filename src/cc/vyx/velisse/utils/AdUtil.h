#pragma once

namespace cc::vyx::velisse::utils {

// Registers the install with the attribution client once the player has progressed far enough.
class AdUtil {
 public:
  // Reads both device identifiers and starts one attribution; does nothing while an earlier
  // one is still waiting for its answer. Without both identifiers the client sends nothing.
  static void request();
};

}  // namespace cc::vyx::velisse::utils
