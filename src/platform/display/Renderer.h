#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/RenderState.h"

namespace platform {

class DisplayObject;

// A vertex of a solid fill: local position and straight ARGB colour (before the colour
// transform of the state).
struct ColorVertex {
  float x;
  float y;
  std::uint32_t argb;
};

// A vertex of a textured fill: local position and texture coordinates (0..1 across the
// picture; outside that range the edge pixels repeat).
struct TexVertex {
  float x;
  float y;
  float u;
  float v;
};

// Draws triangles into a target: the screen (SDL renderer) or a BitmapData (on the CPU). The
// display tree is walked by renderObject(); each object draws its own content through the
// public drawing calls below from its DisplayObject::render() hook, which is all a new kind of
// display object (a text field, a loaded picture) needs:
//   - drawBitmap(): a picture at the local origin, e.g. a text field's cached picture. Each
//     renderer keeps one texture per BitmapData and uploads it again only when the picture's
//     version() changed.
//   - fillTriangles() and drawTriangles(): solid and textured meshes in local coordinates.
// Positions are transformed by state.matrix and colours by state.color, so a leaf only passes
// the state it was given.
class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  virtual void fillTriangles(std::span<const ColorVertex> vertices, std::span<const int> indices,
                             const RenderState& state) = 0;
  virtual void drawTriangles(const BitmapData& texture, std::span<const TexVertex> vertices,
                             std::span<const int> indices, const RenderState& state,
                             bool smoothing) = 0;
  // The picture (or its `source` part) with its top-left corner at the local origin.
  virtual void drawBitmap(const BitmapData& bitmap, const RenderState& state, bool smoothing,
                          const std::optional<Rectangle>& source = {});
  void drawBitmap(const BitmapData& bitmap, const Matrix& matrix, const ColorTransform& color,
                  bool smoothing) {
    drawBitmap(bitmap, RenderState{matrix, color, BlendMode::Normal}, smoothing);
  }

  // Cuts further drawing to a rectangle in target pixels (intersected with the current cut).
  void pushClip(const Rectangle& targetRect);
  void popClip();
  // The current cut in target pixels; nothing means the whole target.
  const std::optional<Rectangle>& clip() const { return clip_; }
  bool clippedAway() const { return clip_ && clip_->isEmpty(); }

  // Draws an object with its own transform and colour transform on top of `parent`.
  void renderObject(DisplayObject& object, const RenderState& parent);
  // Draws an object's content and children (not its own transform, filters or visibility) with
  // `state` as the object's own state; BitmapData::draw and the filter cache use it.
  void renderContent(DisplayObject& object, const RenderState& state);

  // The stage's draw under way (0: none): the filtered objects' keys its change stamp took in
  // that draw stand, as nothing changes between the stamp and the walk.
  void setStampedDraw(std::uint64_t draw) { stampedDraw_ = draw; }

  // The bytes of the pictures this renderer holds as textures (0 where it keeps none).
  virtual std::uint64_t textureBytes() const { return 0; }

  // Objects and draw calls of the last walks, for tests and statistics.
  std::uint64_t drawCalls() const { return drawCalls_; }

 protected:
  // Called when the cut changes; nothing means no cut.
  virtual void applyClip(const std::optional<Rectangle>& clip) = 0;
  void countDraw() { ++drawCalls_; }

 private:
  void renderFiltered(DisplayObject& object, const RenderState& state);
  // Draws an object cut by the drawn coverage of its mask.
  void renderMasked(DisplayObject& object, const RenderState& state);
  // The object's content and children, filtered, drawn on the CPU into a picture covering
  // `bounds` (local space) and the filters' margins; `origin` is its top-left in local space.
  static std::shared_ptr<BitmapData> filteredPicture(DisplayObject& object, const Rectangle& bounds,
                                                     Point& origin);
  // Pushes the scrollRect and mask cuts; `shapedMask` tells that the mask needs renderMasked.
  bool pushObjectClips(DisplayObject& object, const RenderState& parent, const RenderState& state,
                       int& pushed, bool& shapedMask);

  std::optional<Rectangle> clip_;
  std::vector<std::optional<Rectangle>> clipStack_;
  std::uint64_t drawCalls_ = 0;
  std::uint64_t stampedDraw_ = 0;
};

}  // namespace platform
