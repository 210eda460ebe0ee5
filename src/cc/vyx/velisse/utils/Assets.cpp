/*
 * Looks entries up by path and creates those not found, leaving it to AssetData to file itself in
 * the map. The map lives in the DataManager registry, so each operation fetches it through
 * assetData() and no pointer to it is kept here.
 */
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

AssetDataPtr Assets::getPicture(const std::string& name) {
  if (auto found = assetData()->get(name).as<AssetData>()) return found;
  return AssetData::createPicture(name);
}

vorn::data::ArrayListPtr Assets::assetData() {
  if (auto map = DataManager::get(NAME).as<ArrayList>()) return map;
  auto map = std::make_shared<ArrayList>();
  // When add() refuses the name, set() files the new map under it, so later calls find this one.
  if (!DataManager::add(NAME, map)) DataManager::set(NAME, map);
  return map;
}

Assets::Held Assets::held() {
  Held held;
  for (const auto& entry : *assetData()) {
    auto data = entry.value.as<AssetData>();
    if (!data) continue;
    ++held.entries;
    const auto& value = data->peek();
    if (const auto* bytes = std::get_if<BytesPtr>(&value); bytes && *bytes)
      held.fileBytes += (*bytes)->size();
    // Counted at four bytes a pixel: 100 by 50 gives 20000. The factors are widened first so that
    // the product cannot overflow 32 bits.
    if (const auto* bitmap = std::get_if<AssetData::BitmapPtr>(&value); bitmap && *bitmap)
      held.pictureBytes += 4ull * static_cast<std::uint64_t>((*bitmap)->width()) *
                           static_cast<std::uint64_t>((*bitmap)->height());
  }
  return held;
}

void Assets::disposeAssetData() {
  // Entries leave the map as they are freed, so the sweep walks a copy.
  std::vector<AssetDataPtr> entries;
  for (const auto& entry : *assetData()) {
    if (auto data = entry.value.as<AssetData>()) entries.push_back(std::move(data));
  }
  // The copied pointers keep each entry alive while its own dispose() takes it out of the map.
  for (const auto& data : entries) data->dispose();
}

}  // namespace cc::vyx::velisse::utils
