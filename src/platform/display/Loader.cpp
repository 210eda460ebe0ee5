/*
 * Runs one picture decode at a time and shows its result as a Bitmap child. Each load cancels the
 * previous request and keeps the new one in request_ until finished() or close() drops it.
 */
#include "platform/display/Loader.h"

namespace platform {

Loader::~Loader() {
  close();
}

void Loader::loadBytes(std::vector<std::uint8_t> bytes) {
  close();
  // Weak, so a pending decode does not keep the loader alive; shared_from_this needs a shared_ptr
  // to own it already.
  std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(shared_from_this());
  request_ = PictureDecoder::decodeAsync(std::move(bytes), [weak](auto picture) {
    if (auto self = weak.lock()) self->finished(std::move(picture));
  });
}

void Loader::load(const std::string& path) {
  close();
  std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(shared_from_this());
  request_ = PictureDecoder::decodeFileAsync(path, [weak](auto picture) {
    if (auto self = weak.lock()) self->finished(std::move(picture));
  });
}

void Loader::close() {
  if (request_) request_->cancel();
  request_.reset();
}

void Loader::unload() {
  close();
  if (content_) removeChild(content_);
  content_.reset();
}

void Loader::finished(std::optional<DecodedPicture> picture) {
  // Cleared before any event goes out, so a listener sees loading() false and can start another
  // load.
  request_.reset();
  if (!picture) {
    Event failed(IO_ERROR);
    dispatchEvent(failed);
    return;
  }
  // The old picture stays until here, so a failed load leaves it showing.
  if (content_) removeChild(content_);
  auto data = std::make_shared<BitmapData>(picture->width, picture->height,
                                           std::move(picture->pixels), true);
  content_ = std::make_shared<Bitmap>(data);
  addChild(content_);
  Event done(Event::COMPLETE);
  dispatchEvent(done);
}

}  // namespace platform
