/*
 * Fills a cache entry from a path: LoadFile supplies the bytes, PictureDecoder turns them into
 * pixels where a picture is wanted, and setData() stores the result and tells the observers. A
 * plain synchronous load keeps raw bytes even for a picture, while createPicture() and the
 * asynchronous load keep pixels. The callbacks hold the entry weakly, so work under way does not
 * keep it alive.
 */
#include "cc/vyx/velisse/utils/AssetData.h"

#include <algorithm>
#include <cctype>

#include "cc/vyx/velisse/utils/Assets.h"

namespace cc::vyx::velisse::utils {

namespace {

bool isPicture(std::string extension) {
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "png" || extension == "jpg";
}

platform::BitmapDataPtr pixelsOf(platform::DecodedPicture picture) {
  return std::make_shared<platform::BitmapData>(picture.width, picture.height,
                                                std::move(picture.pixels));
}

}  // namespace

AssetData::~AssetData() {
  // A decode still under way is cancelled, since no entry is left to take its result.
  if (decoding_) decoding_->cancel();
}

std::shared_ptr<AssetData> AssetData::create(const std::string& path, bool isAsync) {
  // The entry must be owned by a shared_ptr before load() runs, because load() takes a weak
  // pointer to itself.
  auto entry = std::make_shared<AssetData>(Private{});
  entry->load(path, isAsync);
  return entry;
}

std::shared_ptr<AssetData> AssetData::createPicture(const std::string& path) {
  auto entry = std::make_shared<AssetData>(Private{});
  entry->path_ = path;
  if (path.empty()) return entry;
  std::weak_ptr<AssetData> weak = entry;
  LoadFile(path, false, [weak](const vorn::data::FileData& file, const BytesPtr& bytes) {
    auto self = weak.lock();
    if (!self || !isPicture(file.extension()) || !bytes) return;
    if (auto picture = platform::PictureDecoder::decode(*bytes))
      self->setData(pixelsOf(std::move(*picture)));
  });
  // Set even when the read or the decoding gave nothing, so a failed picture is filed as an empty
  // entry.
  entry->loaded_ = true;
  Assets::assetData()->add(path, entry);
  return entry;
}

void AssetData::load(const std::string& path, bool isAsync) {
  path_ = path;
  if (!path_.empty() && !loaded_) {
    std::weak_ptr<AssetData> weak = as<AssetData>();
    LoadFile(path_, isAsync, [weak, isAsync](const vorn::data::FileData& file, const BytesPtr& b) {
      if (auto self = weak.lock()) self->arrive(file, b, isAsync);
    });
    loaded_ = true;
  }
  // An entry with an empty path was never loaded and stays out of the map.
  if (loaded_) Assets::assetData()->add(path_, as<AssetData>());
}

void AssetData::arrive(const vorn::data::FileData& file, const BytesPtr& bytes, bool isAsync) {
  if (!isAsync) {
    setData(bytes);
    return;
  }
  if (!isPicture(file.extension()) || !bytes) return;
  std::weak_ptr<AssetData> weak = as<AssetData>();
  decoding_ = platform::PictureDecoder::decodeAsync(
      *bytes, [weak](std::optional<platform::DecodedPicture> picture) {
        auto self = weak.lock();
        if (!self) return;
        // The request has ended, so the destructor must find nothing to cancel.
        self->decoding_.reset();
        if (!picture) return;
        self->setData(pixelsOf(std::move(*picture)));
      });
}

void AssetData::setData(Data data) {
  data_ = std::move(data);
  notifyObservers();
}

AssetData::Data AssetData::data() {
  if (std::holds_alternative<std::monostate>(data_)) return {};
  used_ = true;
  ++useCount_;
  return data_;
}

void AssetData::discall() {
  // After dispose() has cleared used_, a late discall() changes nothing.
  if (used_) --useCount_;
}

void AssetData::dispose() {
  // Two data() calls make the count 2; after one discall() it is 1 and the entry stays, after the
  // second it is 0 and the entry can go.
  if (!used_ || useCount_ > 0) return;
  used_ = false;
  Observable::dispose();
  auto map = Assets::assetData();
  // The map may hold another entry under the same path, which must stay.
  if (map->get(path_).as<AssetData>().get() == this) map->remove(path_);
  if (auto* bytes = std::get_if<BytesPtr>(&data_); bytes && *bytes) (*bytes)->clear();
  if (auto* bitmap = std::get_if<BitmapPtr>(&data_); bitmap && *bitmap) (*bitmap)->dispose();
  data_ = {};
}

}  // namespace cc::vyx::velisse::utils
