#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/io/PictureDecoder.h"

namespace platform {

// Loads one PNG or JPEG picture, from bytes or from a file, and shows it as its one child.
// Completion comes on a later frame, never inside the call: "complete" when the picture is
// decoded (content() then holds it) or "ioError" when the file cannot be read or the bytes are
// not a PNG or JPEG picture. A new load replaces the previous one; unload() and close() stop a
// load under way without an event.
class Loader : public DisplayObjectContainer {
 public:
  static constexpr const char* IO_ERROR = "ioError";

  Loader() = default;
  ~Loader() override;
  std::string className() const override { return "platform::Loader"; }

  void loadBytes(std::vector<std::uint8_t> bytes);
  // A native file path (resolve asset and storage paths through the file service first).
  void load(const std::string& path);
  // Stops a load under way.
  void close();
  // Stops a load under way and removes the content.
  void unload();

  // The loaded picture as a Bitmap, or nothing.
  std::shared_ptr<Bitmap> content() const { return content_; }
  std::shared_ptr<BitmapData> bitmapData() const {
    return content_ ? content_->bitmapData() : nullptr;
  }
  bool loading() const { return request_ != nullptr; }

 private:
  void finished(std::optional<DecodedPicture> picture);

  std::shared_ptr<PictureDecoder::Request> request_;
  std::shared_ptr<Bitmap> content_;
};

using LoaderPtr = std::shared_ptr<Loader>;

}  // namespace platform
