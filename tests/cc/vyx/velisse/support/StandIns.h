#pragma once

namespace velisse_test {

// Stand-ins that show a screen's name, registered under it in place of the real class, for the
// tests of the shell's routing and of the start-up; the game itself has none.
class StandIns {
 public:
  StandIns() = delete;

  // A root stand-in under one name; with `flows` it asks for the next screen on its first
  // frame, as the start-up screens do when done (tests walk the start-up with these).
  static void registerRoot(const char* simpleName, bool flows = false);
  // A popup stand-in under one name, in place of the real popup (tests of the shell's routing
  // read what it was handed).
  static void registerPopup(const char* simpleName);
};

}  // namespace velisse_test
