/*
 * Answers for the sprite's own drawing alone, through graphics_; neither the children nor the hit
 * area is visited by these methods.
 */
#include "platform/display/Sprite.h"

namespace platform {

Sprite::Sprite() : graphics_([this] { contentChanged(); }) {}

void Sprite::render(Renderer& renderer, const RenderState& state) {
  graphics_.render(renderer, state);
}

Rectangle Sprite::localContentBounds(bool includeStrokes) const {
  return graphics_.bounds(includeStrokes);
}

bool Sprite::hitTestLocalContent(const Point& local) const {
  return graphics_.hitTest(local);
}

}  // namespace platform
