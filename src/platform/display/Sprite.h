/*
 * Adds a drawing, pointer flags and an optional hit area to a container. The protected overrides
 * cover only the drawing, while Stage's pick walks the children and asks for the hit area.
 */
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

// A container with its own vector drawing (under its children).
class Sprite : public DisplayObjectContainer {
 public:
  Sprite();
  std::string className() const override { return "platform::Sprite"; }

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }
  // Another sprite whose shape is where this one is hit (not owned).
  std::shared_ptr<Sprite> hitArea() const { return hitArea_.lock(); }
  // Held weakly, so the area needs another owner to stay alive.
  void setHitArea(const std::shared_ptr<Sprite>& area) { hitArea_ = area; }
  // Null when unset or when the area is gone; the pick then tests the sprite's own drawing again.
  std::shared_ptr<DisplayObject> hitAreaObject() const override { return hitArea_.lock(); }

 protected:
  void render(Renderer& renderer, const RenderState& state) override;
  Rectangle localContentBounds(bool includeStrokes) const override;
  bool hitTestLocalContent(const Point& local) const override;
  std::optional<Rectangle> filledLocalRectangle() const override {
    return graphics_.filledRectangle();
  }
  // Goes into the stage's frame stamp, where a new value causes a redraw.
  std::uint64_t contentStamp() const override { return graphics_.fillPicturesStamp(); }

 private:
  Graphics graphics_;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
  std::weak_ptr<Sprite> hitArea_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
