/*
 * Looks up rows and cells of the configuration tables by id or by column value. Column searches
 * start from getConfigObjects, which gives null when the name does not lead to a table, and their
 * callers scan the result for the first row that fits. Such a miss ends as null for a row, an
 * empty string for a text and 0 for a study id, so the last two cannot be told from an empty or
 * zero cell.
 */
#include "cc/vyx/velisse/Common.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

namespace cc::vyx::velisse {

using vorn::data::ArrayList;
using vorn::data::ArrayListPtr;
using vorn::data::Config;

namespace {

bool cellIs(const ArrayList& row, std::string_view column, std::string_view value) {
  const platform::Value* cell = row.find(column);
  // Only text cells can match: a cell holding the number 3 is not equal to "3" here, whereas the
  // level search below compares by number.
  return cell && cell->isString() && cell->toString() == value;
}

// Rows whose level cell reads as the integer `level`: "3" and "3.0" both match 3.
Common::Row firstAtLevel(const std::string& file, std::string_view typeColumn, std::int32_t type,
                         std::int32_t level) {
  auto rows = Common::getConfigObjects(file, typeColumn, std::to_string(type));
  if (!rows) return nullptr;
  // The first matching row in table order wins, and entries that are not rows are passed over.
  for (auto entry : *rows) {
    auto row = entry.value.as<ArrayList>();
    if (row && data::Reply::textToInt(Common::cellText(*row, "level")) == level) return row;
  }
  return nullptr;
}

}  // namespace

std::string Common::getConfigValue(const std::string& file, std::string_view id,
                                   std::string_view key) {
  return Config::getValue(file, id, key);
}

Common::Row Common::getConfigObject(const std::string& file, std::string_view id) {
  return Config::getObject(file, id);
}

ArrayListPtr Common::getConfigAllObject(const std::string& file) {
  return Config::getAllObject(file);
}

ArrayListPtr Common::getConfigObjects(const std::string& file, std::string_view key,
                                      std::string_view value) {
  // A stored value of another type counts as no table, which is why callers test for null before
  // they iterate.
  auto table = vorn::data::DataManager::get(file).as<Config>();
  return table ? table->getListObject(key, value) : nullptr;
}

Common::Row Common::getConfigKeyObject(const std::string& file, std::string_view key,
                                       std::string_view value) {
  auto rows = getConfigObjects(file, key, value);
  if (!rows) return nullptr;
  for (auto entry : *rows)
    if (auto row = entry.value.as<ArrayList>()) return row;
  return nullptr;
}

Common::Row Common::getConfigKey(const std::string& file, std::string_view key,
                                 std::string_view value, std::string_view key1,
                                 std::string_view value1) {
  auto rows = getConfigObjects(file, key, value);
  if (!rows) return nullptr;
  // The table search handles one column, so the second condition is checked row by row.
  for (auto entry : *rows) {
    auto row = entry.value.as<ArrayList>();
    if (row && cellIs(*row, key1, value1)) return row;
  }
  return nullptr;
}

std::string Common::getConfigRandomValue(const std::string& file, std::string_view randomKey,
                                         std::string_view randomValue, std::string_view key) {
  auto rows = getConfigObjects(file, randomKey, randomValue);
  if (!rows) return "";
  auto values = rows->toArray();
  // This test must precede the draw, since randomIndex gives 0 for an empty range and that index
  // would lie past the end.
  if (values.empty()) return "";
  auto row = values[randomIndex(values.size())].as<ArrayList>();
  // When the drawn entry is not a row, the answer is empty; there is no second draw.
  return row ? cellText(*row, key) : "";
}

std::int32_t Common::getStudyId(std::int32_t type, std::int32_t level) {
  auto row = firstAtLevel("sys_study_up", "type", type, level);
  // 0 can mean either that no row fits or that the id itself reads as 0.
  return row ? data::Reply::textToInt(cellText(*row, "id")) : 0;
}

Common::Row Common::getSkill(std::int32_t type, std::int32_t level) {
  return firstAtLevel("sys_life_skill", "ability_type", type, level);
}

std::string Common::cellText(const ArrayList& row, std::string_view column) {
  const platform::Value* cell = row.find(column);
  return cell ? ArrayList::textOf(*cell) : "";
}

data::Json Common::toJson(const ArrayList& row) {
  data::Json out = data::Json::object();
  // Nested lists become objects under their own key, however deep they go. The recursion has no
  // stop of its own, so a row must not contain itself.
  for (auto entry : row) {
    if (auto nested = entry.value.as<ArrayList>())
      out[entry.key] = toJson(*nested);
    else if (entry.value.isString())
      out[entry.key] = entry.value.toString();
    else
      out[entry.key] = entry.value.toJson();
  }
  return out;
}

}  // namespace cc::vyx::velisse
