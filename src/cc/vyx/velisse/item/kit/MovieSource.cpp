/*
 * Turns a source value into a movie, either at once or through a MovieLoader. resolve() first
 * cancels what is under way, then calls `show_` directly or starts load(), whose listeners end in
 * loaded() or failed(). `loader_` is set only while a load runs, so there is at most one at a
 * time. Both endings clear it before calling out, so the callback may start a new load.
 */
#include "cc/vyx/velisse/item/kit/MovieSource.h"

#include <filesystem>
#include <stdexcept>

#include "cc/vyx/velisse/Common.h"
#include "platform/io/Files.h"
#include "vorn/utils/ClassRegistry.h"

namespace cc::vyx::velisse::item {

namespace fs = std::filesystem;

namespace {

// Null for a class that cannot be constructed, throws a standard exception while constructing, or
// makes something other than a MovieClip; resolve() then shows nothing.
platform::MovieClipPtr instanceOf(const vorn::utils::ClassPtr& cls) {
  if (!cls || !cls->constructible()) return nullptr;
  try {
    return std::dynamic_pointer_cast<platform::MovieClip>(cls->construct());
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Compares the normalized paths as text. Against the folder /app, /app/a/../b gives "b" and is
// inside, while /app/../x gives "../x" and is not; paths with no relation give an empty result and
// count as outside.
bool inside(const fs::path& path, const fs::path& folder) {
  auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// The loader's listeners are held by the loader, which this object owns and drops (with them)
// before it goes; so they may refer to it directly.
MovieSource::MovieSource(Show show, Fail fail, bool acceptText)
    : show_(std::move(show)),
      fail_(std::move(fail)),
      acceptText_(acceptText),
      complete_(platform::makeListener([this](platform::Event&) { loaded(); })),
      error_(platform::makeListener([this](platform::Event& event) { failed(event); })) {}

MovieSource::~MovieSource() {
  cancel();
}

std::string MovieSource::locate(const std::string& location) {
  using platform::Files;
  // A location that already names a native place must lie in one of the two folders; other texts
  // are taken as asset paths and go through Common::getPath().
  if (auto place = Files::pathOf(location)) {
    if (inside(*place, Files::folder(Files::Folder::Application)) ||
        inside(*place, Files::folder(Files::Folder::Storage)))
      return place->lexically_normal().string();
    return "";
  }
  std::string resolved = Common::getPath(location);
  if (resolved.empty()) return "";
  auto path = Files::pathOf(resolved);
  return path ? path->string() : "";
}

void MovieSource::resolve(const Source& value) {
  cancel();
  platform::MovieClipPtr movie;
  if (auto* text = std::get_if<std::string>(&value)) {
    if (!acceptText_) return;
    // The registry is asked first, so a text that names a class is never tried as a file, even
    // when the class gives no movie.
    if (auto cls = vorn::utils::ClassRegistry::find(*text)) {
      movie = instanceOf(cls);
    } else {
      // A refused location reads as a missing file: the load fails on a later frame.
      std::string path = locate(*text);
      load([&path](platform::MovieLoader& loader) { loader.load(path); });
      return;
    }
  } else if (auto* cls = std::get_if<vorn::utils::ClassPtr>(&value)) {
    movie = instanceOf(*cls);
  } else if (auto* entry = std::get_if<utils::AssetDataPtr>(&value)) {
    if (!*entry) return;
    auto data = (*entry)->data();
    auto* bytes = std::get_if<utils::BytesPtr>(&data);
    if (!bytes || !*bytes) return;
    // The loader gets its own copy to take over, so the entry's bytes stay as they are.
    platform::Bytes copy = **bytes;
    // Capturing a local by reference works because load() runs the function before it returns.
    load([&copy](platform::MovieLoader& loader) { loader.loadBytes(std::move(copy)); });
    return;
  } else if (auto* clip = std::get_if<platform::MovieClipPtr>(&value)) {
    movie = *clip;
  } else if (auto* bytes = std::get_if<std::shared_ptr<platform::Bytes>>(&value)) {
    if (!*bytes) return;
    platform::Bytes copy = **bytes;
    load([&copy](platform::MovieLoader& loader) { loader.loadBytes(std::move(copy)); });
    return;
  }
  if (movie) show_(movie);
}

// The loader is moved out of `loader_` first, so loading() is already false while it is unloaded.
// The listeners come off before unload(), so nothing it dispatches can reach this object.
void MovieSource::cancel() {
  if (!loader_) return;
  auto loader = std::move(loader_);
  loader->removeEventListener(platform::Event::COMPLETE, complete_);
  loader->removeEventListener(platform::MovieLoader::IO_ERROR, error_);
  loader->unload();
}

void MovieSource::load(const std::function<void(platform::MovieLoader&)>& start) {
  loader_ = std::make_shared<platform::MovieLoader>();
  loader_->addEventListener(platform::Event::COMPLETE, complete_);
  loader_->addEventListener(platform::MovieLoader::IO_ERROR, error_);
  // Started last, with `loader_` and both listeners in place for whatever the start brings.
  start(*loader_);
}

void MovieSource::loaded() {
  // Holds the content, since cancel() unloads and drops the loader that gave it.
  auto root = loader_->content();
  cancel();
  if (!root) return;
  root->stop();
  auto movie = std::dynamic_pointer_cast<platform::MovieClip>(root->getChildAt(0));
  if (!movie) return;
  movie->stop();
  // Taken off the root, so the movie reaches `show_` without a parent and can be added elsewhere.
  root->removeChild(movie);
  show_(movie);
}

void MovieSource::failed(platform::Event& event) {
  auto loader = loader_;  // the event's target lives while it is passed on
  cancel();
  fail_(event);
}

}  // namespace cc::vyx::velisse::item
