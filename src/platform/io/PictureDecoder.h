#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A decoded picture: straight 0xAARRGGBB pixels, row after row.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// PNG and JPEG decoding. The format is told by the file's own signature; bytes of any other
// kind (or damaged ones) are a failed decode.
class PictureDecoder {
 public:
  enum class Format { Unknown, Png, Jpeg };
  using Done = std::function<void(std::optional<DecodedPicture>)>;

  // A decode under way; cancelling it means `done` is never called.
  class Request {
   public:
    virtual ~Request() = default;
    virtual void cancel() = 0;
    virtual bool finished() const = 0;
  };

  // Sets the decoders up; call on the main thread before decoding on a worker of one's own.
  static void prepare();
  static Format sniff(const std::uint8_t* data, std::size_t size);
  static std::optional<DecodedPicture> decode(const std::uint8_t* data, std::size_t size);
  static std::optional<DecodedPicture> decode(const std::vector<std::uint8_t>& bytes) {
    return decode(bytes.data(), bytes.size());
  }
  // Decodes off the main thread; `done` runs in a later frame's I/O phase, never inside this
  // call, also for bytes that fail at once.
  static std::shared_ptr<Request> decodeAsync(std::vector<std::uint8_t> bytes, Done done);
  // Reads a whole file and decodes it, both off the main thread; a file that cannot be read is
  // a failed decode.
  static std::shared_ptr<Request> decodeFileAsync(std::string path, Done done);
};

}  // namespace platform
