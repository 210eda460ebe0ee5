#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace velisse_test {

// Channels within a tolerance of the expected RGB.
inline ::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 3) {
  for (int shift : {16, 8, 0}) {
    int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    if (std::abs(g - w) > tol)
      return ::testing::AssertionFailure()
             << std::hex << "got 0x" << (got & 0xFFFFFF) << ", want 0x" << want;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velisse_test
