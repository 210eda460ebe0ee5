#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "support/ScreenFinding.h"
#include "support/ScreenTap.h"

namespace testsupport {

// The screen checks as GoogleTest assertions:
//   EXPECT_TRUE(held(checks.check(*stage, "main screen", popupLayer)));
//   ASSERT_TRUE(tapped(ScreenTap::tap(*stage, *button)));

// Nothing was found; else every finding, one a line.
inline ::testing::AssertionResult held(const std::vector<ScreenFinding>& findings) {
  if (findings.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << findings.size() << " finding(s):";
  for (const auto& f : findings) failure << "\n  " << f.line();
  return failure;
}

inline ::testing::AssertionResult tapped(const ScreenTap::Result& result) {
  if (result.tapped) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tap: " << result.why;
}

}  // namespace testsupport
