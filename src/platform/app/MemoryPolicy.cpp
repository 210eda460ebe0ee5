#include "platform/app/MemoryPolicy.h"

#include <malloc.h>

namespace platform {

void MemoryPolicy::apply() {
  // Setting either bound also stops the allocator from moving them by itself.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(LARGE_BLOCK));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(KEPT_TOP));
  mallopt(M_ARENA_MAX, ARENAS);
}

}  // namespace platform
