/*
 * Forwards to the asset cache; isAsync matters only when the path has no entry yet.
 */
#include "cc/vyx/velisse/utils/AssetFile.h"

#include "cc/vyx/velisse/utils/Assets.h"

namespace cc::vyx::velisse::utils {

AssetDataPtr AssetFile(const std::string& path, bool isAsync) {
  return Assets::getAssetData(path, isAsync);
}

}  // namespace cc::vyx::velisse::utils
