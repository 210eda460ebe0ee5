/*
 * Narrows a picture source step by step down to pixels. set keeps the value in source_ and a copy
 * in working_; show then replaces working_ with a nearer form until it can call onShow_, or waits
 * for a decode, a load or a cache entry. Each decode or load callback carries the generation it
 * started in, and letGo raises that counter, so a late result for an earlier source is dropped. A
 * failure empties working_ but leaves source_ as it was, so setting the same value again does not
 * retry.
 */
#include "cc/vyx/velisse/item/kit/PictureSource.h"

#include <exception>
#include <string_view>
#include <utility>

#include "platform/core/ErrorEvent.h"
#include "platform/core/Event.h"
#include "platform/io/Files.h"
#include "platform/net/URLRequest.h"
#include "vorn/utils/ClassRegistry.h"

namespace cc::vyx::velisse::item {

namespace {

// Only these lower-case prefixes count as a URL; other text is resolved as a path in the
// application folder.
bool isUrl(const std::string& text) {
  for (const char* scheme : {"http://", "https://", "file://"})
    if (text.starts_with(scheme)) return true;
  return false;
}

// A built-in picture: an instance of a registered class that is pixels or a picture view.
platform::BitmapDataPtr builtIn(const vorn::utils::ClassPtr& cls) {
  if (!cls) return nullptr;
  // A constructor that throws counts as no picture, like a class that makes something else.
  try {
    auto instance = cls->construct();
    if (auto pixels = std::dynamic_pointer_cast<platform::BitmapData>(instance)) return pixels;
    if (auto view = std::dynamic_pointer_cast<platform::Bitmap>(instance))
      return view->bitmapData();
  } catch (const std::exception&) {
  }
  return nullptr;
}

}  // namespace

// Forwards an entry's notice to the owner; held only by the owner, so the entry's weak list
// forgets it when the owner goes.
class PictureSource::Relay : public vorn::utils::Observer {
 public:
  explicit Relay(Notified notified) : notified_(std::move(notified)) {}
  void update(const std::shared_ptr<vorn::utils::Observable>& observable,
              const platform::Value&) override {
    if (notified_) notified_(observable);
  }

 private:
  Notified notified_;
};

PictureSource::PictureSource(Show show, Fail fail, Notified notified)
    : onShow_(std::move(show)),
      onFail_(std::move(fail)),
      relay_(std::make_shared<Relay>(std::move(notified))) {}

PictureSource::~PictureSource() {
  // The decode and load callbacks capture a plain this, so both are stopped before the object
  // goes.
  letGo();
}

bool PictureSource::set(Source value) {
  if (value == source_) return false;
  // Must run before source_ changes, because letGo finds the entry to give back through source_.
  letGo();
  source_ = std::move(value);
  working_ = source_;
  show();
  return true;
}

void PictureSource::release() {
  letGo();
  source_ = {};
  working_ = {};
}

void PictureSource::letGo() {
  // Raised first, so a callback that fires during the cancelling below is already stale.
  ++generation_;
  if (auto* entry = std::get_if<utils::AssetDataPtr>(&source_); entry && *entry) {
    // A use is held only once the entry gave data, an observation only while it had none, so each
    // is undone under its own flag.
    if (useHeld_) (*entry)->discall();
    if (observing_) (*entry)->remove(relay_);
  }
  useHeld_ = false;
  observing_ = false;
  if (auto decoding = std::exchange(decoding_, nullptr)) decoding->cancel();
  if (auto loader = std::exchange(loader_, nullptr)) loader->close();
}

void PictureSource::entryUpdated(const std::shared_ptr<vorn::utils::Observable>& entry) {
  auto* current = std::get_if<utils::AssetDataPtr>(&source_);
  // useHeld_ means the data was already read; further notices must not take a second use.
  if (!current || *current != entry || useHeld_) return;
  if (!std::holds_alternative<utils::AssetDataPtr>(working_)) return;
  show();
}

// Each branch either narrows working_ to pixels and falls through to the last step, or returns
// after failing or starting a wait. A file path, for example, goes to readPath; decoded later
// stores the pixels in working_ and calls show again, which then passes every branch and reaches
// onShow_.
void PictureSource::show() {
  if (auto* text = std::get_if<std::string>(&working_)) {
    // An empty name is no picture rather than a failed one: neither callback runs.
    if (text->empty()) return;
    // A name is tried as a registered class before it is read as a path.
    if (auto pixels = builtIn(vorn::utils::ClassRegistry::find(*text))) {
      working_ = pixels;
    } else {
      readPath(*text);
      return;
    }
  } else if (auto* cls = std::get_if<vorn::utils::ClassPtr>(&working_)) {
    auto pixels = builtIn(*cls);
    if (!pixels) return failed();
    working_ = pixels;
  } else if (auto* view = std::get_if<platform::BitmapPtr>(&working_)) {
    if (!*view || !(*view)->bitmapData()) return failed();
    working_ = (*view)->bitmapData();
  } else if (auto* entry = std::get_if<utils::AssetDataPtr>(&working_)) {
    if (!*entry) return;
    auto data = (*entry)->data();
    if (std::holds_alternative<std::monostate>(data)) {
      // The relay tells the owner, whose call to entryUpdated leads back here once the data is
      // there.
      if (!observing_) observing_ = (*entry)->add(relay_);
      return;
    }
    // Set before the data is examined, so letGo gives the use back even when the bytes are missing
    // or cannot be decoded.
    useHeld_ = true;
    if (observing_) (*entry)->remove(relay_);
    observing_ = false;
    if (auto* pixels = std::get_if<utils::AssetData::BitmapPtr>(&data)) {
      cached_ = true;
      working_ = *pixels;
    } else {
      auto bytes = std::get<utils::BytesPtr>(data);
      working_ = std::monostate{};
      if (!bytes) return failed();
      decodeBytes(*bytes);
      return;
    }
  } else if (auto* bytes = std::get_if<std::shared_ptr<platform::Bytes>>(&working_)) {
    // The copy keeps the bytes alive: the next line destroys the variant member that the pointer
    // refers to.
    auto held = *bytes;
    working_ = std::monostate{};
    if (!held) return failed();
    decodeBytes(*held);
    return;
  }
  auto* pixels = std::get_if<platform::BitmapDataPtr>(&working_);
  if (!pixels || !*pixels) return;
  // Flag and pixels move to locals first, because the callback may set another source and replace
  // both members.
  bool cached = std::exchange(cached_, false);
  auto shown = *pixels;
  onShow_(shown, cached);
}

void PictureSource::decodeBytes(const platform::Bytes& bytes) {
  ++decodes_;
  auto generation = generation_;
  decoding_ = platform::PictureDecoder::decodeAsync(
      bytes, [this, generation](std::optional<platform::DecodedPicture> picture) {
        decoded(generation, std::move(picture));
      });
}

void PictureSource::readPath(std::string path) {
  working_ = std::monostate{};
  auto generation = generation_;
  if (isUrl(path)) {
    loader_ = std::make_shared<platform::URLLoader>();
    // A plain pointer, since a shared one inside the loader's own listener would keep the loader
    // alive in a cycle.
    auto* loader = loader_.get();
    loader_->addEventListener(platform::Event::COMPLETE,
                              platform::makeListener([this, loader, generation](platform::Event&) {
                                if (generation != generation_ || loader_.get() != loader) return;
                                decodeBytes(loader->bytes());
                              }));
    loader_->addEventListener(platform::ErrorEvent::IO_ERROR,
                              platform::makeListener([this, generation](platform::Event&) {
                                // A failed load is handled as a decode without a picture, so it
                                // shares the stale check and the failure path.
                                decoded(generation, std::nullopt);
                              }));
    loader_->load(platform::URLRequest(path));
    return;
  }
  // Confined to the application folder: a refused path reads nothing.
  auto place = platform::Files::resolve(platform::Files::Folder::Application, path);
  if (!place) return failed();
  ++decodes_;
  decoding_ = platform::PictureDecoder::decodeFileAsync(
      place->string(), [this, generation](std::optional<platform::DecodedPicture> picture) {
        decoded(generation, std::move(picture));
      });
}

void PictureSource::decoded(std::uint64_t generation,
                            std::optional<platform::DecodedPicture> picture) {
  // The first set runs as generation 1 and the next as 2, so a result still carrying 1 ends here.
  if (generation != generation_) return;
  decoding_.reset();
  if (!picture) return failed();
  working_ = std::make_shared<platform::BitmapData>(picture->width, picture->height,
                                                    std::move(picture->pixels));
  // Freshly decoded pixels are not the cache's, even when the bytes came from a cache entry.
  cached_ = false;
  show();
}

void PictureSource::announce(platform::EventDispatcher& widget, bool constructing,
                             const char* type) {
  if (constructing) return;
  // The string_view makes this compare the characters, not the address held in type.
  if (std::string_view(type) == platform::ErrorEvent::IO_ERROR) {
    platform::ErrorEvent event(type, "picture could not be read or decoded");
    widget.dispatchEvent(event);
  } else {
    platform::Event event(type);
    widget.dispatchEvent(event);
  }
}

void PictureSource::failed() {
  working_ = std::monostate{};
  if (onFail_) onFail_();
}

}  // namespace cc::vyx::velisse::item
