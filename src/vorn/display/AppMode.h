#pragma once

#include <cstdint>

namespace vorn::display {

// The bits of the application root's state.
struct AppMode {
  AppMode() = delete;

  // No bit: windowed, not full screen.
  static constexpr std::uint32_t NORMAL_SCREEN = 0;
  // Full-screen display state; the logical size comes from the device's full-screen size.
  static constexpr std::uint32_t FULL_SCREEN = 1;
  // With FULL_SCREEN: the interactive full-screen state (keyboard input allowed).
  static constexpr std::uint32_t SCREEN_INTERACTIVE = 2;
  // The logical size follows the screen's orientation.
  static constexpr std::uint32_t SCREEN_ORIECTS_AUTO = 16;
  // Landscape; without it the root is portrait.
  static constexpr std::uint32_t SCREEN_ASPECT = 32;
  // While the application is in the background the frame rate drops to 1.
  static constexpr std::uint32_t NO_BACK = 64;
  static constexpr std::uint32_t MODE_NOSCALE = 256;
  static constexpr std::uint32_t MODE_EXACTFIT = 512;
  static constexpr std::uint32_t MODE_SHOWALL = 1024;
  // The scale-mode part of the state.
  static constexpr std::uint32_t MODE_MASK = 3840;
};

}  // namespace vorn::display
