#pragma once

#include <string>

namespace testsupport {

// One thing a screen check found: which check, on which screen, about which object (as
// ScreenObjects::describe names it) and what is wrong, in numbers.
struct ScreenFinding {
  std::string check;  // "legibility", "fit", "tap"
  std::string screen;
  std::string object;
  std::string detail;

  std::string line() const { return screen + ": " + check + ": " + object + ": " + detail; }
};
}  // namespace testsupport
