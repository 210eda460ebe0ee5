#pragma once

#include <vector>

#include "support/ScreenAllowance.h"

namespace velisse_test {

// What the screen checks find on purpose: where a screen's own geometry puts a text past its
// panel or two tap areas over each other. Each entry says why, in the screen's terms. Shared by
// the in-process walks and the accounts driver's.
inline std::vector<testsupport::ScreenAllowance> screenAllowances() {
  return {};
}

}  // namespace velisse_test
