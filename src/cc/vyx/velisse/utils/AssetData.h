#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "cc/vyx/velisse/utils/LoadFile.h"
#include "platform/display/BitmapData.h"
#include "platform/io/PictureDecoder.h"
#include "vorn/utils/Observable.h"

namespace cc::vyx::velisse::utils {

// One entry of the asset cache: the file at a path, read once. Read at once, the data is the
// file's bytes, there before create() returns; read asynchronously, a PNG or JPEG file's data is
// its decoded picture, which arrives on a later frame (other files never get data). Observers
// are told once, with no key, when the data arrives.
//
// Every read of data() counts one use and discall() gives one back; dispose() frees the entry
// only once its data was taken and every use was given back, so a widget still showing it keeps
// it alive.
class AssetData : public vorn::utils::Observable {
  struct Private {
    explicit Private() = default;
  };

 public:
  using BitmapPtr = std::shared_ptr<platform::BitmapData>;
  // Nothing, the file's bytes, or a decoded picture.
  using Data = std::variant<std::monostate, BytesPtr, BitmapPtr>;

  explicit AssetData(Private) {}
  ~AssetData() override;
  std::string className() const override { return "cc.vyx.velisse.utils::AssetData"; }

  // A new entry that starts reading the path and files itself in the cache map (a path filed
  // already keeps its first entry).
  static std::shared_ptr<AssetData> create(const std::string& path = "", bool isAsync = false);
  // A new entry of a PNG or JPEG file read and decoded at once: its data is the decoded picture,
  // there before this returns, as an asynchronous read's would be later (nothing when the file
  // cannot be read or decoded); filed in the cache map like create()'s.
  static std::shared_ptr<AssetData> createPicture(const std::string& path);

  void load(const std::string& path, bool isAsync = false);

  const std::string& path() const { return path_; }
  // The read was started (also for a file that did not exist).
  bool loaded() const { return loaded_; }
  // The data, counting one use; nothing, uncounted, while there is none.
  Data data();
  // The data as it stands, counting no use (for statistics).
  const Data& peek() const { return data_; }
  // Gives one use back.
  void discall();
  // Frees the entry when its rules allow it (see the class comment); otherwise nothing.
  void dispose() override;

  std::int32_t useCount() const { return useCount_; }
  bool used() const { return used_; }

 private:
  void arrive(const vorn::data::FileData& file, const BytesPtr& bytes, bool isAsync);
  void setData(Data data);

  std::string path_;
  bool loaded_ = false;
  Data data_;
  std::int32_t useCount_ = 0;
  bool used_ = false;
  std::shared_ptr<platform::PictureDecoder::Request> decoding_;
};

using AssetDataPtr = std::shared_ptr<AssetData>;

}  // namespace cc::vyx::velisse::utils
