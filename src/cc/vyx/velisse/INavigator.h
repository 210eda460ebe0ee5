#pragma once

namespace cc::vyx::velisse {

// What the protocol and the shell services need of the screen navigator.
class INavigator {
 public:
  static constexpr int CMD_BACK = 257;

  virtual ~INavigator() = default;
  // True places the busy indicator (once); false removes it.
  virtual void showProBar(bool show) = 0;
  virtual void flow(int id) = 0;
};

}  // namespace cc::vyx::velisse
