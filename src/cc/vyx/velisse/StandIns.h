#pragma once

namespace cc::vyx::velisse {

// Registers, under the qualified name of every root screen and popup that the screen table
// opens and that is not built yet, a stand-in that shows the name. The subsystem that builds a
// screen registers the real class under the name and drops the stand-in's line here.
class StandIns {
 public:
  StandIns() = delete;

  static void registerAll();
  // A root stand-in under one name; with `flows` it asks for the next screen on its first
  // frame, as the start-up screens do when done (tests walk the start-up with these).
  static void registerRoot(const char* simpleName, bool flows = false);
  // A popup stand-in under one name, in place of the real popup (tests of the shell's routing
  // read what it was handed).
  static void registerPopup(const char* simpleName);
};

}  // namespace cc::vyx::velisse
