/*
 * Walks the display tree and turns objects into clips, bitmap draws and triangle draws that a
 * concrete renderer carries out. For an object that can show, the walk combines transform and
 * colour with the parent's, pushes the cuts of its scrollRect and mask, then takes one of three
 * paths: plain content, a filtered picture, or a picture cut by a shaped mask. The last two draw
 * the object on the CPU into a picture cached on the object under a key, and redraw it only when
 * the key changes. Clips form a stack, so each push needs its pop before the walk reaches a
 * sibling.
 */
#include "platform/display/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/display/BitmapRenderer.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

namespace {
// Pictures for filtered objects are cut to this size on each side.
constexpr int kMaxFilterPicture = 4096;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// A mask that is one filled rectangle kept axis-aligned in the target cuts exactly by its bounds.
bool cutsByBounds(const DisplayObject& mask, const Matrix& maskToTarget) {
  if (!maskToTarget.preservesAxes() || mask.scrollRect() || mask.mask() || mask.hasFilters())
    return false;
  if (auto* c = mask.asContainer(); c && c->numChildren() > 0) return false;
  return mask.filledLocalRectangle().has_value();
}

// The mask's space in the object's, taken through their nearest common ancestor, so the result
// does not depend on how that ancestor is placed: a popup that turns and grows keeps the very
// same matrix for a picture and its sibling mask, and its masked picture stays cached. Without a
// common ancestor, through global space.
Matrix maskToObject(const DisplayObject& object, const DisplayObject& mask) {
  std::vector<const DisplayObject*> maskChain;
  for (const DisplayObject* m = &mask; m; m = m->parent().get()) maskChain.push_back(m);
  Matrix objectToCommon;
  for (const DisplayObject* o = &object; o; o = o->parent().get()) {
    auto at = std::find(maskChain.begin(), maskChain.end(), o);
    if (at != maskChain.end()) {
      // Each parent step goes on the left, so the mask's own matrix applies first. The common
      // ancestor's own matrix is in neither chain, which is why its placement has no effect.
      Matrix maskToCommon;
      for (auto m = maskChain.begin(); m != at; ++m)
        maskToCommon = (*m)->localToParentMatrix() * maskToCommon;
      return objectToCommon.inverted() * maskToCommon;
    }
    objectToCommon = o->localToParentMatrix() * objectToCommon;
  }
  return object.concatenatedMatrix().inverted() * mask.concatenatedMatrix();
}
}  // namespace

void Renderer::drawBitmap(const BitmapData& bitmap, const RenderState& state, bool smoothing,
                          const std::optional<Rectangle>& source) {
  float w = float(bitmap.width()), h = float(bitmap.height());
  if (w <= 0 || h <= 0) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1, qw = w, qh = h;
  if (source) {
    Rectangle s = source->intersection(bitmap.rect());
    if (s.isEmpty()) return;
    u0 = float(s.x / w);
    v0 = float(s.y / h);
    u1 = float(s.right() / w);
    v1 = float(s.bottom() / h);
    qw = float(s.width);
    qh = float(s.height);
  }
  // The quad starts at the local origin whatever the source's x and y. For a picture 100 wide and
  // a source from 25 with width 50, u runs from 0.25 to 0.75 over a quad 50 wide.
  const TexVertex quad[4] = {{0, 0, u0, v0}, {qw, 0, u1, v0}, {qw, qh, u1, v1}, {0, qh, u0, v1}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(bitmap, quad, kIndices, state, smoothing);
}

void Renderer::pushClip(const Rectangle& targetRect) {
  clipStack_.push_back(clip_);
  clip_ = clip_ ? clip_->intersection(targetRect) : targetRect;
  if (clip_->isEmpty()) clip_ = Rectangle{};
  applyClip(clip_);
}

void Renderer::popClip() {
  if (clipStack_.empty()) return;
  clip_ = clipStack_.back();
  clipStack_.pop_back();
  applyClip(clip_);
}

// Counts what it pushes in `pushed`, also when it returns false, so the caller must pop that many
// either way.
bool Renderer::pushObjectClips(DisplayObject& object, const RenderState& parent,
                               const RenderState& state, int& pushed, bool& shapedMask) {
  if (object.scrollRect_) {
    pushClip(state.matrix.transformRect(*object.scrollRect_));
    ++pushed;
  }
  if (object.mask_) {
    // Masks live in global space: find where global space lies in the target.
    auto p = object.parent();
    Matrix parentToGlobal = p ? p->concatenatedMatrix() : Matrix{};
    Matrix globalToTarget = parent.matrix * parentToGlobal.inverted();
    Matrix maskToTarget = globalToTarget * object.mask_->concatenatedMatrix();
    pushClip(object.mask_->boundsThrough(maskToTarget, globalToTarget, false));
    ++pushed;
    shapedMask = !cutsByBounds(*object.mask_, maskToTarget);
  }
  return !clippedAway();
}

void Renderer::renderObject(DisplayObject& object, const RenderState& parent) {
  if (!object.visible_ || object.isMask()) return;
  RenderState state;
  state.matrix = parent.matrix * object.localToParentMatrix();
  state.color = object.color_;
  state.color.concat(parent.color);
  // With neither multiplier nor offset above 0 no pixel can have alpha, so the whole subtree is
  // skipped.
  if (state.color.alphaMultiplier <= 0 && state.color.alphaOffset <= 0) return;
  state.blendMode = object.blend_ != BlendMode::Normal ? object.blend_ : parent.blendMode;
  int pushed = 0;
  bool shapedMask = false;
  if (pushObjectClips(object, parent, state, pushed, shapedMask)) {
    // Tested before the filters, as renderMasked applies the object's filters itself through
    // filteredPicture.
    if (shapedMask)
      renderMasked(object, state);
    else if (object.hasFilters())
      renderFiltered(object, state);
    else
      renderContent(object, state);
  }
  while (pushed-- > 0) popClip();
}

void Renderer::renderContent(DisplayObject& object, const RenderState& state) {
  if (object.opaqueBackground_) {
    Rectangle b = object.boundsThrough(Matrix{}, object.concatenatedMatrix().inverted(), true);
    if (!b.isEmpty()) {
      std::uint32_t argb = 0xFF000000 | *object.opaqueBackground_;
      float l = float(b.x), t = float(b.y), r = float(b.right()), btm = float(b.bottom());
      const ColorVertex quad[4] = {{l, t, argb}, {r, t, argb}, {r, btm, argb}, {l, btm, argb}};
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      fillTriangles(quad, kIndices, state);
    }
  }
  object.render(*this, state);
  if (auto* c = object.asContainer()) {
    const auto& kids = c->children();
    for (size_t i = 0; i < kids.size(); ++i) renderObject(*kids[i], state);
  }
}

std::shared_ptr<BitmapData> Renderer::filteredPicture(DisplayObject& object, const Rectangle& b,
                                                      Point& origin) {
  if (b.isEmpty()) return nullptr;
  FilterPadding pad;
  // Margins add up, since each filter spreads the result of the one before.
  for (const auto& f : object.filters_) {
    FilterPadding p = f->padding();
    pad.left += std::max(p.left, 0);
    pad.top += std::max(p.top, 0);
    pad.right += std::max(p.right, 0);
    pad.bottom += std::max(p.bottom, 0);
  }
  int x0 = static_cast<int>(std::floor(b.x)) - pad.left;
  int y0 = static_cast<int>(std::floor(b.y)) - pad.top;
  // Bounds from -2.5 to 10.2 with a margin of 3 give x0 = -3 - 3 = -6 and a width of 11 + 3 + 6 =
  // 20. An oversized picture is cut at its right and bottom, so the origin stays valid.
  int w = std::min(static_cast<int>(std::ceil(b.right())) + pad.right - x0, kMaxFilterPicture);
  int h = std::min(static_cast<int>(std::ceil(b.bottom())) + pad.bottom - y0, kMaxFilterPicture);
  if (w <= 0 || h <= 0) return nullptr;
  auto picture = std::make_shared<BitmapData>(w, h, true, 0);
  {
    BitmapRenderer cpu(*picture);
    // Starts from renderContent with plain colours: renderObject would come back here through
    // renderFiltered, and the state's colour is left to the moment the picture is drawn, so the
    // picture must not hold it already.
    cpu.renderContent(object, RenderState{Matrix::translation(-x0, -y0), {}});
  }
  for (const auto& f : object.filters_) f->apply(*picture);
  picture->markChanged();
  origin = {double(x0), double(y0)};
  return picture;
}

void Renderer::renderFiltered(DisplayObject& object, const RenderState& state) {
  auto& cache = object.filterCache_;
  // Inside a stamped draw the key has been worked out already and is reused; otherwise, and when
  // no draw is stamped (0), the signature is taken anew.
  std::uint64_t key = cache && stampedDraw_ != 0 && cache->stampedDraw == stampedDraw_
                          ? cache->stampedKey
                          : object.subtreeSignature(true);
  // A null picture is kept under its key too: an object with empty bounds is not tried again until
  // its key changes.
  if (!cache || !cache->drawn || cache->key != key) {
    if (!cache) cache = std::make_shared<DisplayObject::FilterCache>();
    cache->key = key;
    cache->drawn = true;
    Rectangle b = object.boundsThrough(Matrix{}, object.concatenatedMatrix().inverted(), true);
    cache->picture = filteredPicture(object, b, cache->origin);
  }
  if (cache->picture) {
    RenderState at = state;
    at.matrix = state.matrix * Matrix::translation(cache->origin.x, cache->origin.y);
    drawBitmap(*cache->picture, at, true);
  }
}

void Renderer::renderMasked(DisplayObject& object, const RenderState& state) {
  DisplayObject& mask = *object.mask_;
  // Only the placement of the mask relative to the object matters, so a list that scrolls both
  // together keeps its pictures.
  Matrix localFromGlobal = object.concatenatedMatrix().inverted();
  Matrix maskToLocal = maskToObject(object, mask);
  // The key takes in both subtrees, which mask it is and the exact bits of the relative matrix, so
  // a change in one of them redraws the picture.
  std::uint64_t key = mix(object.subtreeSignature(true), mask.subtreeSignature(true));
  key = mix(key, reinterpret_cast<std::uintptr_t>(&mask));
  for (double v :
       {maskToLocal.a, maskToLocal.b, maskToLocal.c, maskToLocal.d, maskToLocal.tx, maskToLocal.ty})
    key = mix(key, std::bit_cast<std::uint64_t>(v));
  auto& cache = object.maskCache_;
  if (!cache || cache->key != key) {
    if (!cache) cache = std::make_shared<DisplayObject::FilterCache>();
    cache->key = key;
    Rectangle b = object.boundsThrough(Matrix{}, localFromGlobal, true);
    cache->picture = filteredPicture(object, b, cache->origin);
    if (cache->picture) {
      BitmapData& picture = *cache->picture;
      BitmapData cover(picture.width(), picture.height(), true, 0);
      {
        // What the mask draws counts fully, whatever its colours and alpha.
        ColorTransform drawn;
        drawn.alphaOffset = 255;
        BitmapRenderer cpu(cover);
        // Right to left: mask space to object space, then to picture pixels, so that cover and
        // picture match index by index.
        cpu.renderContent(
            mask, RenderState{Matrix::translation(-cache->origin.x, -cache->origin.y) * maskToLocal,
                              drawn});
      }
      auto& px = picture.mutablePixels();
      const auto& cov = cover.pixels();
      for (size_t i = 0; i < px.size(); ++i) {
        std::uint32_t c = cov[i] >> 24;
        if (c == 255) continue;
        // Alpha 200 under cover 128 becomes (25600 + 127) / 255 = 100. Colour stays as it is,
        // since the pixels are straight and not premultiplied.
        std::uint32_t a = ((px[i] >> 24) * c + 127) / 255;
        px[i] = a == 0 ? 0 : (a << 24) | (px[i] & 0xFFFFFF);
      }
      picture.markChanged();
    }
  }
  if (cache->picture) {
    RenderState at = state;
    // Moves the picture back to where its top-left pixel lies in local space; state.matrix then
    // places it in the target, and the state's colour applies to the result.
    at.matrix = state.matrix * Matrix::translation(cache->origin.x, cache->origin.y);
    drawBitmap(*cache->picture, at, true);
  }
}

}  // namespace platform
