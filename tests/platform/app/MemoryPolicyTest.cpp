#include "platform/app/MemoryPolicy.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <thread>

using platform::MemoryPolicy;

namespace {

// Where blocks escape to, so that the compiler keeps them.
char* volatile sink = nullptr;

// The bytes the allocator holds in blocks mapped on their own.
std::size_t mappedBytes() {
  return mallinfo2().hblkhd;
}

// A block of `bytes` made and written on a thread of its own, as a worker decodes a picture;
// how many bytes more were mapped on their own while it was held.
std::size_t mappedWhileHeld(std::size_t bytes) {
  std::size_t grown = 0;
  std::thread worker([&] {
    std::size_t before = mappedBytes();
    auto block = std::make_unique<char[]>(bytes);
    std::memset(block.get(), 1, bytes);
    sink = block.get();
    grown = mappedBytes() - before;
  });
  worker.join();
  return grown;
}

}  // namespace

TEST(MemoryPolicy, APictureSizedBlockIsMappedOnItsOwnEvenAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator takes the blocks";
#endif
  MemoryPolicy::apply();
  // Left to itself, the allocator would now serve blocks up to this size from the thread's arena.
  {
    auto large = std::make_unique<char[]>(8 * 1024 * 1024);
    std::memset(large.get(), 1, 8 * 1024 * 1024);
    sink = large.get();
  }
  EXPECT_GE(mappedWhileHeld(3 * 1024 * 1024), 3u * 1024 * 1024) << "a 768 x 1024 picture's pixels";
  EXPECT_GE(mappedWhileHeld(MemoryPolicy::LARGE_BLOCK), MemoryPolicy::LARGE_BLOCK);
  std::size_t before = mappedBytes();
  EXPECT_EQ(mappedWhileHeld(64 * 1024), 0u) << "small blocks stay in the arenas";
  EXPECT_EQ(mappedBytes(), before) << "and every mapped block was handed back";
}
