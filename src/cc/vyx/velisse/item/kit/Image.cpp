/*
 * Puts the pixels a PictureSource delivers on show in one reused bitmap and takes over their size.
 * A new source, or an update from an observed cache entry, goes into `source_`, which answers
 * through the callbacks given at construction: pixels reach showPixels(), a failure becomes an
 * error event.
 */
#include "cc/vyx/velisse/item/kit/Image.h"

#include "platform/core/ErrorEvent.h"

namespace cc::vyx::velisse::item {

Image::Image(Source source)
    : source_(
          [this](const platform::BitmapDataPtr& pixels, bool cached) {
            showPixels(pixels, cached);
          },
          [this] { PictureSource::announce(*this, constructing_, platform::ErrorEvent::IO_ERROR); },
          [this](const std::shared_ptr<vorn::utils::Observable>& entry) { update(entry); }) {
  // Set in the body, once the members the callbacks use exist: pixels at hand come back through
  // showPixels() inside this call.
  source_.set(std::move(source));
  constructing_ = false;
}

void Image::setSource(Source value) {
  auto hold = self();
  source_.set(std::move(value));
}

void Image::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                   const platform::Value&) {
  auto hold = self();
  source_.entryUpdated(observable);
}

void Image::showPixels(const platform::BitmapDataPtr& pixels, bool cached) {
  auto hold = self();
  if (!bitmap_) bitmap_ = std::make_shared<platform::Bitmap>();
  // Index 0 puts the picture beneath other children, also when it was taken off and comes back.
  if (bitmap_->parent() == nullptr) addChildAt(bitmap_, 0);
  bitmap_->setBitmapData(pixels);
  cached_ = cached;
  setWidth(pixels->width());
  setHeight(pixels->height());
  PictureSource::announce(*this, constructing_, platform::Event::COMPLETE);
}

void Image::dispose() {
  auto hold = self();
  source_.release();
  if (bitmap_) bitmap_->setBitmapData(nullptr);
  cached_ = false;
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
