#pragma once

namespace cc::vyx::velisse {

// Registers, under the qualified name of every root screen and popup that the screen table
// opens and that is not built yet, a stand-in that shows the name. The subsystem that builds a
// screen registers the real class under the name and drops the stand-in's line here.
class StandIns {
 public:
  StandIns() = delete;

  static void registerAll();
};

}  // namespace cc::vyx::velisse
