#pragma once

#include <cstddef>

namespace platform {

// How the process's allocator treats large blocks (decoded pictures, movie frames, the pixels
// uploaded to textures): each is mapped on its own and handed back to the system as soon as it
// is freed. Left to itself the allocator raises that bound to the largest block freed so far,
// after which such blocks come from the arenas of the threads that allocate them; every worker
// thread that decoded a picture then keeps megabytes of its arena resident for good, and the
// process grows with each screen opened and closed. For the same reason the threads share a few
// arenas instead of one each (a burst of decodes starts many workers, and each arena keeps its
// free top).
class MemoryPolicy {
 public:
  // Blocks from this size on are mapped on their own.
  static constexpr std::size_t LARGE_BLOCK = 256 * 1024;
  // Free memory at the top of an arena beyond this goes back to the system.
  static constexpr std::size_t KEPT_TOP = 128 * 1024;
  // Arenas the threads share.
  static constexpr int ARENAS = 4;

  MemoryPolicy() = delete;

  // Applies the policy to the process; the application does it once, before it opens anything.
  static void apply();
};

}  // namespace platform
