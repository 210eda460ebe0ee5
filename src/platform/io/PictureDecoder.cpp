#include "platform/io/PictureDecoder.h"

#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>

#include "platform/core/MainLoop.h"

namespace platform {

namespace {

constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t JPEG_SIGNATURE[] = {0xFF, 0xD8, 0xFF};

// The loaders are set up once on the main thread, before any worker decodes.
void ensureImageLoaders() {
  static const int ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)ready;
}

class AsyncDecode : public PictureDecoder::Request,
                    public std::enable_shared_from_this<AsyncDecode> {
 public:
  using Job = std::function<std::optional<DecodedPicture>()>;

  AsyncDecode(Job job, PictureDecoder::Done done) : done_(std::move(done)) {
    result_ = std::async(std::launch::async, std::move(job));
  }

  void start() {
    // The hook owns the request, so a dropped handle still delivers (or quietly ends).
    auto self = shared_from_this();
    hook_ = MainLoop::instance().addHook(MainLoop::Phase::Io, [self] { self->poll(); });
  }

  void cancel() override { done_ = nullptr; }
  bool finished() const override { return finished_; }

 private:
  void poll() {
    if (result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    MainLoop::instance().removeHook(hook_);  // drops the hook's hold: keep ourselves alive here
    auto hold = shared_from_this();
    finished_ = true;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result_.get());
  }

  PictureDecoder::Done done_;
  std::future<std::optional<DecodedPicture>> result_;
  MainLoop::HookId hook_ = 0;
  bool finished_ = false;
};

}  // namespace

PictureDecoder::Format PictureDecoder::sniff(const std::uint8_t* data, std::size_t size) {
  if (!data) return Format::Unknown;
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
  if (format == Format::Unknown || size > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return std::nullopt;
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
  auto request = std::make_shared<AsyncDecode>(
      [bytes = std::move(bytes)] { return PictureDecoder::decode(bytes); }, std::move(done));
  request->start();
  return request;
}

std::shared_ptr<PictureDecoder::Request> PictureDecoder::decodeFileAsync(std::string path,
                                                                         Done done) {
  ensureImageLoaders();
  auto request = std::make_shared<AsyncDecode>(
      [path = std::move(path)]() -> std::optional<DecodedPicture> {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return PictureDecoder::decode(bytes);
      },
      std::move(done));
  request->start();
  return request;
}

}  // namespace platform
