#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "cc/vyx/velisse/utils/AssetData.h"
#include "platform/core/Bytes.h"
#include "platform/core/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/display/MovieLoader.h"
#include "vorn/utils/Class.h"

namespace cc::vyx::velisse::item {

// What a movie widget shows, resolved toward a movie: a text (the name of a class of the
// framework's registry, else the location of a movie file among the application's assets), a
// class, an asset cache entry (its bytes), a movie, or the bytes of a movie file. Movies are data
// only, so nothing resolved here ever runs as code.
class MovieSource {
 public:
  using Source =
      std::variant<std::monostate, std::string, vorn::utils::ClassPtr, utils::AssetDataPtr,
                   platform::MovieClipPtr, std::shared_ptr<platform::Bytes>>;
  // The movie to show: at once for a movie or a class, otherwise when a load ends. A loaded
  // movie comes stopped, moved out of the loader's root.
  using Show = std::function<void(const platform::MovieClipPtr& movie)>;
  // A load failed; the loader's error event is passed on.
  using Fail = std::function<void(platform::Event& error)>;

  // Without `acceptText` a text resolves to nothing.
  MovieSource(Show show, Fail fail, bool acceptText);
  ~MovieSource();
  MovieSource(const MovieSource&) = delete;
  MovieSource& operator=(const MovieSource&) = delete;

  // Cancels a load under way, then resolves the value (an entry's data counts one use). A value
  // that gives no movie (nothing, an entry without bytes, a class of something else) does
  // nothing.
  void resolve(const Source& value);
  // Stops a load under way: its loader is unloaded and no event follows.
  void cancel();
  bool loading() const { return loader_ != nullptr; }

  // The native path of a movie location: a relative asset path, or a place inside the
  // application or storage folder; "" when it lies anywhere else.
  static std::string locate(const std::string& location);

 private:
  void load(const std::function<void(platform::MovieLoader&)>& start);
  void loaded();
  void failed(platform::Event& event);

  Show show_;
  Fail fail_;
  bool acceptText_;
  platform::MovieLoaderPtr loader_;
  platform::Listener complete_;
  platform::Listener error_;
};

}  // namespace cc::vyx::velisse::item
