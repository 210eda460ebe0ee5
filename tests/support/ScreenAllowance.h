#pragma once

#include <string>

#include "support/ScreenFinding.h"

namespace testsupport {

// A finding a screen's own geometry makes on purpose, with the reason in the screen's terms.
// It matches a finding of the same check whose screen and object contain the given parts
// (an empty part matches anything).
struct ScreenAllowance {
  std::string check;
  std::string screen;
  std::string object;
  std::string reason;

  bool covers(const ScreenFinding& f) const {
    return f.check == check && f.screen.find(screen) != std::string::npos &&
           f.object.find(object) != std::string::npos;
  }
};

}  // namespace testsupport
