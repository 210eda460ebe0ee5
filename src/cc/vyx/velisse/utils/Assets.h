#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/utils/AssetData.h"
#include "vorn/data/ArrayList.h"

namespace cc::vyx::velisse::utils {

// The process-wide asset cache: one AssetData per path text, exactly as the callers pass it,
// kept in a map filed in the named registry under NAME.
class Assets {
 public:
  Assets() = delete;

  static constexpr const char* NAME = "assets";

  // The entry filed under the path, whatever mode it was made in; else a new one.
  static AssetDataPtr getAssetData(const std::string& name, bool isAsync = false);
  // The entry filed under the path, whatever mode it was made in; else a new one whose picture
  // is decoded at once (AssetData::createPicture), which later requests share.
  static AssetDataPtr getPicture(const std::string& name);
  // The cache map, made and filed in the registry when the registry does not hold it.
  static vorn::data::ArrayListPtr assetData();
  // Asks every entry to dispose(); only those whose rules allow it leave the map.
  static void disposeAssetData();

  // What the entries hold now: the pixel bytes of decoded pictures, and the bytes of files read
  // whole (which their widgets decode for themselves).
  struct Held {
    std::uint64_t pictureBytes = 0;
    std::uint64_t fileBytes = 0;
    std::size_t entries = 0;
  };
  static Held held();
};

}  // namespace cc::vyx::velisse::utils
