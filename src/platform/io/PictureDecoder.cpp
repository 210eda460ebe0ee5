/*
 * Turns PNG or JPEG bytes into a block of 32-bit ARGB pixels, either on the calling thread or on a
 * background task. Both asynchronous entry points wrap the synchronous decode in a job, so the
 * signature check, the size limit and the pixel copy are the same on every path. The job leaves
 * its picture in a shared slot, and the task's second callback moves it from there to the caller's
 * function.
 */
#include "platform/io/PictureDecoder.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>

#include "platform/core/BackgroundTask.h"

namespace platform {

namespace {

constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t JPEG_SIGNATURE[] = {0xFF, 0xD8, 0xFF};

// The loaders are set up once on the main thread, before any worker decodes.
void ensureImageLoaders() {
  // A function-local static is initialised once even when several threads arrive together; later
  // calls only find it done.
  static const int ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)ready;
}

// A decode on a worker; the picture waits in `result` until the main thread takes it.
class AsyncDecode : public PictureDecoder::Request {
 public:
  using Job = std::function<std::optional<DecodedPicture>()>;

  static std::shared_ptr<AsyncDecode> start(Job job, PictureDecoder::Done done) {
    auto request = std::make_shared<AsyncDecode>();
    // Both callbacks own the slot, so it lasts as long as either of them. It is still empty after
    // the job when the decode failed.
    auto result = std::make_shared<std::optional<DecodedPicture>>();
    request->task_ = BackgroundTask::start([job = std::move(job), result] { *result = job(); },
                                           [done = std::move(done), result] {
                                             if (done) done(std::move(*result));
                                           });
    return request;
  }

  void cancel() override { task_->cancel(); }
  bool finished() const override { return task_->finished(); }

 private:
  BackgroundTaskPtr task_;
};

}  // namespace

void PictureDecoder::prepare() {
  ensureImageLoaders();
}

PictureDecoder::Format PictureDecoder::sniff(const std::uint8_t* data, std::size_t size) {
  if (!data) return Format::Unknown;
  // The size is compared first, so memcmp never reads beyond a buffer shorter than the signature.
  if (size >= sizeof PNG_SIGNATURE && std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0)
    return Format::Png;
  if (size >= sizeof JPEG_SIGNATURE &&
      std::memcmp(data, JPEG_SIGNATURE, sizeof JPEG_SIGNATURE) == 0)
    return Format::Jpeg;
  return Format::Unknown;
}

std::optional<DecodedPicture> PictureDecoder::decode(const std::uint8_t* data, std::size_t size) {
  Format format = sniff(data, size);
  ensureImageLoaders();
  // The stream takes its size as an int, so a larger block would be narrowed to a wrong length by
  // the cast below. Null data ends here too, since it sniffs as Unknown.
  if (format == Format::Unknown || size > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return std::nullopt;
  // The 1 hands the stream to SDL_image, which closes it; closing it again here would free it
  // twice.
  SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, format == Format::Png ? "PNG" : "JPG");
  if (!loaded) return std::nullopt;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return std::nullopt;
  DecodedPicture picture;
  picture.width = argb->w;
  picture.height = argb->h;
  picture.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  // Rows are copied one by one because the surface's pitch may be larger than width * 4, while the
  // result has no gaps. At width 3 each row copies 12 bytes and row 2 starts at pixel 6, whatever
  // the pitch.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(
        picture.pixels.data() + static_cast<std::size_t>(y) * argb->w,
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch,
        static_cast<std::size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return picture;
}

std::shared_ptr<PictureDecoder::Request> PictureDecoder::decodeAsync(
    std::vector<std::uint8_t> bytes, Done done) {
  ensureImageLoaders();
  // decode() only borrows its input, so the job owns the bytes until the worker is through with
  // them.
  return AsyncDecode::start([bytes = std::move(bytes)] { return PictureDecoder::decode(bytes); },
                            std::move(done));
}

std::shared_ptr<PictureDecoder::Request> PictureDecoder::decodeFileAsync(std::string path,
                                                                         Done done) {
  ensureImageLoaders();
  return AsyncDecode::start(
      [path = std::move(path)]() -> std::optional<DecodedPicture> {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return PictureDecoder::decode(bytes);
      },
      std::move(done));
}

}  // namespace platform
