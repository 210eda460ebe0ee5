#include "platform/display/MovieLoader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/ErrorEvent.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"

namespace platform {

// What the worker hands to the main thread: the movie and its decoded pictures, or nothing.
struct MovieLoader::Outcome {
  std::string error = "the movie could not be read";
  std::shared_ptr<MovieFile> movie;
  std::vector<DecodedPicture> pictures;
};

namespace {

// Decodes every picture of the movie, spread over the cores; the PNG bytes are dropped once
// decoded, since the clips share the pictures and not the file. Nothing when one fails.
std::optional<std::vector<DecodedPicture>> decodeAll(MovieFile& movie, std::string& error) {
  std::size_t count = movie.images.size();
  std::vector<std::optional<DecodedPicture>> decoded(count);
  std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                std::max<std::size_t>(count, 1));
  auto work = [&](std::size_t first) {
    for (std::size_t i = first; i < count; i += workers) {
      decoded[i] = PictureDecoder::decode(movie.images[i].png);
      Bytes().swap(movie.images[i].png);
    }
  };
  // Helpers run on threads kept between loads: a thread started afresh waits for a scheduler
  // slice on a busy machine, longer than decoding a few pictures takes.
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = 0;
  for (std::size_t w = 1; w < workers; ++w) {
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    try {
      WorkerPool::instance().run([&, w] {
        work(w);
        std::lock_guard lock(mutex);
        if (--running == 0) finished.notify_one();
      });
    } catch (const std::system_error&) {
      {
        std::lock_guard lock(mutex);
        --running;
      }
      work(w);  // no thread to spare: this worker does the share itself
    }
  }
  work(0);
  std::unique_lock lock(mutex);
  finished.wait(lock, [&] { return running == 0; });

  std::vector<DecodedPicture> pictures;
  pictures.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& picture = decoded[i];
    if (!picture || picture->width > MovieFile::MAX_IMAGE_SIDE ||
        picture->height > MovieFile::MAX_IMAGE_SIDE) {
      error = "picture " + movie.images[i].name + " does not decode";
      return std::nullopt;
    }
    pictures.push_back(std::move(*picture));
  }
  return pictures;
}

}  // namespace

namespace {

std::atomic<std::uint64_t> aliveBytes{0};

// A movie's picture, counted while it lives.
struct CountedPicture {
  CountedPicture(DecodedPicture& decoded)
      : bytes(4ull * decoded.pixels.size()),
        picture(decoded.width, decoded.height, std::move(decoded.pixels), true) {
    aliveBytes += bytes;
  }
  ~CountedPicture() { aliveBytes -= bytes; }
  CountedPicture(const CountedPicture&) = delete;
  CountedPicture& operator=(const CountedPicture&) = delete;
  std::uint64_t bytes;
  BitmapData picture;
};

}  // namespace

MovieLoader::~MovieLoader() {
  close();
}

std::uint64_t MovieLoader::pictureBytesAlive() {
  return aliveBytes.load();
}

void MovieLoader::loadBytes(Bytes bytes) {
  auto shared = std::make_shared<Bytes>(std::move(bytes));
  start([shared]() -> std::optional<Bytes> { return std::move(*shared); });
}

void MovieLoader::load(const std::string& path) {
  // A file past the movie limit is not even read whole.
  start([path]() { return Files::read(path, MovieFile::MAX_FILE_BYTES); });
}

void MovieLoader::start(std::function<std::optional<Bytes>()> read) {
  close();
  PictureDecoder::prepare();
  auto outcome = std::make_shared<Outcome>();
  std::weak_ptr<MovieLoader> weak = std::static_pointer_cast<MovieLoader>(shared_from_this());
  task_ = BackgroundTask::start(
      [read = std::move(read), outcome] {
        auto bytes = read();
        if (!bytes) return;
        auto movie = MovieFile::read(*bytes, &outcome->error);
        // The pictures hold copies of their bytes: the file goes before they are decoded.
        bytes.reset();
        if (!movie) return;
        auto pictures = decodeAll(*movie, outcome->error);
        if (!pictures) return;
        outcome->movie = std::make_shared<MovieFile>(std::move(*movie));
        outcome->pictures = std::move(*pictures);
      },
      [weak, outcome] {
        if (auto self = weak.lock()) self->finished(*outcome);
      });
}

void MovieLoader::close() {
  if (task_) task_->cancel();
  task_.reset();
}

void MovieLoader::unload() {
  close();
  if (!content_) return;
  content_->stop();
  for (const auto& child : content_->children())
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) clip->stop();
  removeChild(content_);
  content_.reset();
}

void MovieLoader::finished(Outcome& outcome) {
  task_.reset();
  if (!outcome.movie) {
    ErrorEvent failed(IO_ERROR, outcome.error);
    dispatchEvent(failed);
    return;
  }
  std::vector<BitmapDataPtr> pictures;
  pictures.reserve(outcome.pictures.size());
  for (auto& picture : outcome.pictures) {
    auto counted = std::make_shared<CountedPicture>(picture);
    pictures.push_back(BitmapDataPtr(counted, &counted->picture));
  }
  auto movie = std::make_shared<MovieClip>(std::move(outcome.movie), std::move(pictures));
  auto root = std::make_shared<MovieClip>();
  root->addChild(movie);
  movie->play();
  if (content_) removeChild(content_);
  content_ = root;
  addChild(root);
  Event done(Event::COMPLETE);
  dispatchEvent(done);
}

}  // namespace platform
