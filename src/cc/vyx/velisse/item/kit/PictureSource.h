#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "cc/vyx/velisse/utils/AssetData.h"
#include "platform/core/Bytes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/io/PictureDecoder.h"
#include "platform/net/URLLoader.h"
#include "vorn/utils/Class.h"
#include "vorn/utils/Observer.h"

namespace cc::vyx::velisse::item {

// What a picture widget shows, resolved toward pixels: a built-in picture's name or a path or
// URL, a built-in picture class, a picture view, an asset cache entry, bytes, or pixels. It
// holds one use of a cache entry it read (given back on change and dispose), waits for an entry
// still loading, and decodes what is not decoded yet (PNG and JPEG only), at most one decode at
// a time; a decode that ends after the source changed is dropped.
class PictureSource {
 public:
  using Source =
      std::variant<std::monostate, std::string, vorn::utils::ClassPtr, platform::BitmapPtr,
                   utils::AssetDataPtr, std::shared_ptr<platform::Bytes>, platform::BitmapDataPtr>;
  // The pixels to put on show, and whether they belong to the cache (never to be freed).
  using Show = std::function<void(const platform::BitmapDataPtr& pixels, bool cached)>;
  using Fail = std::function<void()>;
  // A cache entry being observed told its owner something.
  using Notified = std::function<void(const std::shared_ptr<vorn::utils::Observable>&)>;

  PictureSource(Show show, Fail fail, Notified notified);
  ~PictureSource();
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  const Source& source() const { return source_; }
  // False for the value it already has. Otherwise the held use goes back, a running decode is
  // cancelled, and the new value is shown at once when it can be (else when it arrives).
  bool set(Source value);
  // From the owner's update(): a cache entry that is still the source has its data now.
  void entryUpdated(const std::shared_ptr<vorn::utils::Observable>& entry);
  // Gives back the use, stops observing and cancels the decode; the source becomes nothing.
  void release();

  // "complete" or "ioError" on the widget, unless it is still being constructed (nobody can
  // listen yet).
  static void announce(platform::EventDispatcher& widget, bool constructing, const char* type);

  // Decodes started so far (for tests and benchmarks).
  int decodes() const { return decodes_; }

 private:
  class Relay;

  void show();
  void letGo();
  void decodeBytes(const platform::Bytes& bytes);
  // By value: the working source it came from is cleared first.
  void readPath(std::string path);
  void decoded(std::uint64_t generation, std::optional<platform::DecodedPicture> picture);
  void failed();

  Show onShow_;
  Fail onFail_;
  std::shared_ptr<Relay> relay_;
  Source source_;
  Source working_;
  bool cached_ = false;
  bool useHeld_ = false;
  bool observing_ = false;
  std::shared_ptr<platform::PictureDecoder::Request> decoding_;
  std::shared_ptr<platform::URLLoader> loader_;
  std::uint64_t generation_ = 0;
  int decodes_ = 0;
};

}  // namespace cc::vyx::velisse::item
