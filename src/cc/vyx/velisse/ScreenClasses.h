#pragma once

namespace cc::vyx::velisse {

// Registers every root screen and popup under the qualified name the screen table opens it by
// (a class of the same name registered before, such as a test's stand-in, gives way).
class ScreenClasses {
 public:
  ScreenClasses() = delete;

  static void registerAll();
};

}  // namespace cc::vyx::velisse
