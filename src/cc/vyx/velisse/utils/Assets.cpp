#include "cc/vyx/velisse/utils/Assets.h"

#include <vector>

#include "vorn/data/DataManager.h"

namespace cc::vyx::velisse::utils {

using vorn::data::ArrayList;
using vorn::data::DataManager;

AssetDataPtr Assets::getAssetData(const std::string& name, bool isAsync) {
  if (auto found = assetData()->get(name).as<AssetData>()) return found;
  return AssetData::create(name, isAsync);
}

vorn::data::ArrayListPtr Assets::assetData() {
  if (auto map = DataManager::get(NAME).as<ArrayList>()) return map;
  auto map = std::make_shared<ArrayList>();
  if (!DataManager::add(NAME, map)) DataManager::set(NAME, map);
  return map;
}

void Assets::disposeAssetData() {
  // Entries leave the map as they are freed, so the sweep walks a copy.
  std::vector<AssetDataPtr> entries;
  for (const auto& entry : *assetData()) {
    if (auto data = entry.value.as<AssetData>()) entries.push_back(std::move(data));
  }
  for (const auto& data : entries) data->dispose();
}

}  // namespace cc::vyx::velisse::utils
