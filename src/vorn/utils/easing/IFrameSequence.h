#pragma once

namespace vorn::utils::easing {

// A target made of numbered frames (a movie), as the tween engine's "frame" key drives it.
class IFrameSequence {
 public:
  virtual ~IFrameSequence() = default;
  virtual int currentFrame() const = 0;
  // Shows the frame and stays there.
  virtual void gotoAndStop(int frame) = 0;
};

}  // namespace vorn::utils::easing
