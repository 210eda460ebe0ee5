#pragma once

namespace cc::vyx::velisse {

// Registers every built root screen and popup under the qualified name the screen table opens
// it by. Registered after the stand-ins, so a built class replaces its stand-in.
class ScreenClasses {
 public:
  ScreenClasses() = delete;

  static void registerAll();
};

}  // namespace cc::vyx::velisse
