#include "platform/display/MovieLoader.h"

#include "platform/core/ErrorEvent.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"

namespace platform {

// What the worker hands to the main thread: the movie and its decoded pictures, or nothing.
struct MovieLoader::Outcome {
  std::string error = "the movie could not be read";
  std::shared_ptr<MovieFile> movie;
  std::vector<DecodedPicture> pictures;
};

MovieLoader::~MovieLoader() {
  close();
}

void MovieLoader::loadBytes(Bytes bytes) {
  auto shared = std::make_shared<Bytes>(std::move(bytes));
  start([shared]() -> std::optional<Bytes> { return std::move(*shared); });
}

void MovieLoader::load(const std::string& path) {
  start([path]() { return Files::read(path); });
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
        if (!movie) return;
        std::vector<DecodedPicture> pictures;
        for (auto& image : movie->images) {
          auto picture = PictureDecoder::decode(image.png);
          if (!picture || picture->width > MovieFile::MAX_IMAGE_SIDE ||
              picture->height > MovieFile::MAX_IMAGE_SIDE) {
            outcome->error = "picture " + image.name + " does not decode";
            return;
          }
          pictures.push_back(std::move(*picture));
          // Decoded now; the clips share the pictures, not the file bytes.
          Bytes().swap(image.png);
        }
        outcome->movie = std::make_shared<MovieFile>(std::move(*movie));
        outcome->pictures = std::move(pictures);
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
  for (auto& picture : outcome.pictures)
    pictures.push_back(std::make_shared<BitmapData>(picture.width, picture.height,
                                                    std::move(picture.pixels), true));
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
