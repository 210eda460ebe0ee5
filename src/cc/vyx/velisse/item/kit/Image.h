#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PictureSource.h"
#include "platform/display/Bitmap.h"

namespace cc::vyx::velisse::item {

// One picture, sized to it. "complete" each time pixels go on show: inside the setter when they
// are at hand (pixels, a decoded cache entry), else on a later frame; "ioError" when a read or a
// decode fails, keeping the picture shown before. Pixels of a cache entry belong to the cache;
// all others are only referenced, so pixels shared by several pictures live until the last one
// lets go.
class Image : public Item {
 public:
  using Source = PictureSource::Source;

  // Nothing is announced from here (nobody can listen yet); the picture still shows.
  explicit Image(Source source = {});

  std::string className() const override { return "cc.vyx.velisse.item::Image"; }

  const Source& source() const { return source_.source(); }
  // The value it already has changes nothing.
  void setSource(Source value);

  // The picture view, made at the first show and reused.
  const platform::BitmapPtr& bitmap() const { return bitmap_; }
  // Whether the pixels on show belong to the cache.
  bool showsCached() const { return cached_; }
  int decodes() const { return source_.decodes(); }

  // From a cache entry it observes.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  // The view's dispose; the use of a cache entry goes back and its picture is dropped unfreed,
  // other pixels are let go, a decode is cancelled. Setting a source again shows it.
  void dispose() override;

 private:
  void showPixels(const platform::BitmapDataPtr& pixels, bool cached);

  PictureSource source_;
  platform::BitmapPtr bitmap_;
  bool cached_ = false;
  bool constructing_ = true;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace cc::vyx::velisse::item
