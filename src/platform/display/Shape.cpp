/*
 * Forwards drawing, bounds and hit tests to the shape's Graphics, which is handed contentChanged()
 * as its callback when the shape is constructed.
 */
#include "platform/display/Shape.h"

namespace platform {

Shape::Shape() : graphics_([this] { contentChanged(); }) {}

void Shape::render(Renderer& renderer, const RenderState& state) {
  graphics_.render(renderer, state);
}

Rectangle Shape::localContentBounds(bool includeStrokes) const {
  return graphics_.bounds(includeStrokes);
}

bool Shape::hitTestLocalContent(const Point& local) const {
  return graphics_.hitTest(local);
}

}  // namespace platform
