#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/MovieSource.h"
#include "platform/display/MovieClip.h"

namespace cc::vyx::velisse::item {

// Holds and shows one movie as its only child; it measures as its movie. A movie given directly
// (or made from a class) is shown as it stands and "complete" comes inside the setter; bytes,
// an asset cache entry and a location load, and "complete" (or the loader's "ioError") comes on
// a later frame. A loaded movie stands on its first frame unless `isPlay`. While a new source
// loads, and after the source is set to nothing, the movie shown before stays.
class MovieItem : public Item {
 public:
  using Source = MovieSource::Source;

  explicit MovieItem(Source source = {}, bool isPlay = false);
  std::string className() const override { return "cc.vyx.velisse.item::MovieItem"; }

  const Source& source() const { return source_; }
  // The value it already has does nothing. Otherwise an entry given before is disposed, a load
  // under way is abandoned, and the new value is resolved at once.
  void setSource(Source value);
  // The movie shown: the loaded root's first child, never the root.
  const platform::MovieClipPtr& clip() const { return clip_; }
  bool isPlay() const { return isPlay_; }

  void dispose() override;

 private:
  void show(const platform::MovieClipPtr& movie);
  void failed(platform::Event& error);

  bool isPlay_;
  bool constructing_ = true;
  Source source_;
  platform::MovieClipPtr clip_;
  MovieSource resolver_;
};

using MovieItemPtr = std::shared_ptr<MovieItem>;

}  // namespace cc::vyx::velisse::item
