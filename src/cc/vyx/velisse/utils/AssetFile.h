#pragma once

#include <string>

#include "cc/vyx/velisse/utils/AssetData.h"

namespace cc::vyx::velisse::utils {

// The cache entry of a path: Assets::getAssetData(path, isAsync).
AssetDataPtr AssetFile(const std::string& path, bool isAsync = false);

}  // namespace cc::vyx::velisse::utils
