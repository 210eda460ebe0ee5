/*
 * Shows a shared picture as a leaf display object: drawing, bounds and hit test read the picture's
 * size afresh on each call, and a null picture draws nothing and is never hit. The setters call
 * contentChanged() only when the value really differs.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/Renderer.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
    : data_(std::move(data)), pixelSnapping_(std::move(pixelSnapping)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (data == data_) return;
  data_ = std::move(data);
  contentChanged();
}

void Bitmap::setSmoothing(bool v) {
  if (v == smoothing_) return;
  smoothing_ = v;
  contentChanged();
}

void Bitmap::render(Renderer& renderer, const RenderState& state) {
  if (data_ && data_->width() > 0 && data_->height() > 0)
    renderer.drawBitmap(*data_, state, smoothing_);
}

Rectangle Bitmap::localContentBounds(bool) const {
  return data_ ? data_->rect() : Rectangle{};
}

// Only the rectangle is tested, so a fully transparent pixel inside it still counts as a hit.
bool Bitmap::hitTestLocalContent(const Point& local) const {
  return data_ && data_->rect().containsPoint(local);
}

}  // namespace platform
