/*
 * Puts vector drawing into the display tree: callers draw through graphics(), and the protected
 * overrides answer from that same object.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// A leaf with vector drawing; it takes no pointer events itself (its container does).
class Shape : public DisplayObject {
 public:
  Shape();
  std::string className() const override { return "platform::Shape"; }

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

 protected:
  void render(Renderer& renderer, const RenderState& state) override;
  Rectangle localContentBounds(bool includeStrokes) const override;
  bool hitTestLocalContent(const Point& local) const override;
  std::optional<Rectangle> filledLocalRectangle() const override {
    return graphics_.filledRectangle();
  }
  // Stage mixes this into its frame stamp beside contentVersion_, so a new value here is enough to
  // get the frame drawn again.
  std::uint64_t contentStamp() const override { return graphics_.fillPicturesStamp(); }

 private:
  Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace platform
