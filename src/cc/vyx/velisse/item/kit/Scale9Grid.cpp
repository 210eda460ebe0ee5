/*
 * Cuts a picture into up to nine bitmaps and fits them to a wanted size. The source hands its
 * pixels to cutPieces(), which fixes the cut lines, copies the pieces and then applies a size set
 * earlier. From then on setWidth() and setHeight() work on one axis each, moving the far pieces
 * and scaling the middle ones. The wanted size is kept apart from the applied one, so it outlives
 * a refusal and a new cut.
 */
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ErrorEvent.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

namespace {

double finiteOr0(double v) {
  return std::isfinite(v) ? v : 0;
}

}  // namespace

Scale9Grid::Scale9Grid(Source source, std::optional<platform::Rectangle> rectangle)
    : source_(
          [this](const platform::BitmapDataPtr& pixels, bool) { cutPieces(pixels); },
          [this] { PictureSource::announce(*this, constructing_, platform::ErrorEvent::IO_ERROR); },
          [this](const std::shared_ptr<vorn::utils::Observable>& entry) {
            auto hold = self();
            source_.entryUpdated(entry);
          }),
      rectangle_(rectangle) {
  // Set in the body, when the members declared after source_ have their values, because the
  // callbacks use them.
  source_.set(std::move(source));
  constructing_ = false;
}

void Scale9Grid::cutPieces(const platform::BitmapDataPtr& pixels) {
  auto hold = self();
  for (auto& piece : pieces_)
    if (piece) removeChild(std::exchange(piece, nullptr));
  const double W = pixels->width(), H = pixels->height();
  platform::Rectangle centre = rectangle_.value_or(platform::Rectangle{0, 0, W, H});
  // Floored to whole pixels and clamped in this order, so 0 <= l <= r <= W holds: in a picture 100
  // wide, x = 20.6 and width = 200 give l = 20 and r = 100.
  double l = std::clamp(std::floor(finiteOr0(centre.x)), 0.0, W);
  double t = std::clamp(std::floor(finiteOr0(centre.y)), 0.0, H);
  double r = std::clamp(std::floor(finiteOr0(centre.x + centre.width)), l, W);
  double b = std::clamp(std::floor(finiteOr0(centre.y + centre.height)), t, H);
  pictureWidth_ = W;
  pictureHeight_ = H;
  left_ = l;
  top_ = t;
  right_ = r;
  bottom_ = b;
  const double xs[] = {0, l, r}, ws[] = {l, r - l, W - r};
  const double ys[] = {0, t, b}, hs[] = {t, b - t, H - b};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (ws[col] <= 0 || hs[row] <= 0) continue;
      auto part = std::make_shared<platform::BitmapData>(static_cast<int>(ws[col]),
                                                         static_cast<int>(hs[row]), true, 0);
      part->copyPixels(*pixels, {xs[col], ys[row], ws[col], hs[row]}, {0, 0});
      auto piece = std::make_shared<platform::Bitmap>(part);
      piece->setX(xs[col]);
      piece->setY(ys[row]);
      addChild(piece);
      pieces_[row * 3 + col] = piece;
    }
  ++cuts_;
  cut_ = true;
  minWidth_ = l + (W - r);
  minHeight_ = t + (H - b);
  // Set first, since a wanted size below the minimum is refused and the picture then stays at its
  // own size.
  frameWidth_ = W;
  frameHeight_ = H;
  applyWidth(wantedWidth_ > 0 ? wantedWidth_ : W);
  applyHeight(wantedHeight_ > 0 ? wantedHeight_ : H);
  PictureSource::announce(*this, constructing_, platform::Event::COMPLETE);
}

void Scale9Grid::setWidth(double value) {
  wantedWidth_ = value;
  if (cut_) applyWidth(value);
}

void Scale9Grid::setHeight(double value) {
  wantedHeight_ = value;
  if (cut_) applyHeight(value);
}

void Scale9Grid::applyWidth(double value) {
  // The negated test refuses NaN too. With columns of 20, 50 and 30, a width of 150 leaves 100 for
  // the middle: its scale becomes 2 and the right column moves to x = 120.
  if (!(value >= minWidth_) || !std::isfinite(value)) return;
  double centre = value - minWidth_;
  double source = right_ - left_;
  for (int row = 0; row < 3; ++row) {
    if (auto& middle = pieces_[row * 3 + 1]; middle && source > 0)
      middle->setScaleX(centre / source);
    if (auto& end = pieces_[row * 3 + 2]) end->setX(left_ + centre);
  }
  frameWidth_ = value;
}

void Scale9Grid::applyHeight(double value) {
  if (!(value >= minHeight_) || !std::isfinite(value)) return;
  double centre = value - minHeight_;
  double source = bottom_ - top_;
  for (int col = 0; col < 3; ++col) {
    if (auto& middle = pieces_[3 + col]; middle && source > 0) middle->setScaleY(centre / source);
    if (auto& end = pieces_[6 + col]) end->setY(top_ + centre);
  }
  frameHeight_ = value;
}

void Scale9Grid::dispose() {
  auto hold = self();
  source_.release();
  Item::dispose();
  // Emptied last; cut_ stays true, so a later setWidth() finds only null slots.
  pieces_ = {};
}

}  // namespace cc::vyx::velisse::item
