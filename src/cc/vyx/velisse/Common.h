#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "vorn/data/ArrayList.h"

namespace cc::vyx::velisse {

// The game's shared services, all class-level. Every feature reads the content tables only
// through the lookups here, which never fail: a missing table, row or cell gives "", nothing
// or 0, and a registry name holding anything but a table counts as missing.
class Common {
 public:
  Common() = delete;

  using Row = vorn::data::ArrayListPtr;

  // Flag bits of the cost and reward parsers.
  static constexpr std::int32_t CURRENCY_FLAG = 1;
  static constexpr std::int32_t AP_FLAG = 2;
  static constexpr std::int32_t TIRED_FLAG = 4;
  static constexpr std::int32_t EXP_FLAG = 8;
  static constexpr std::int32_t ABILITY_FLAG = 16;
  static constexpr std::int32_t GOODS_FLAG = 32;
  static constexpr std::int32_t ALL_FLAGS = 63;

  // --- Table lookups. Ids and values match as exact text; an empty cell matches nothing.

  // The cell's text; "" when the table, the row or the cell is missing or empty.
  static std::string getConfigValue(const std::string& file, std::string_view id,
                                    std::string_view key);
  static Row getConfigObject(const std::string& file, std::string_view id);
  // The table's own map of rows, for reading only.
  static vorn::data::ArrayListPtr getConfigAllObject(const std::string& file);
  // A new map, by row id, of the rows whose `key` cell is `value`; null (never empty) when none.
  static vorn::data::ArrayListPtr getConfigObjects(const std::string& file, std::string_view key,
                                                   std::string_view value);
  // The first row of getConfigObjects.
  static Row getConfigKeyObject(const std::string& file, std::string_view key,
                                std::string_view value);
  // The first of those rows whose `key1` cell is also `value1`.
  static Row getConfigKey(const std::string& file, std::string_view key, std::string_view value,
                          std::string_view key1, std::string_view value1);
  // The `key` cell of one row drawn at random among those whose `randomKey` cell matches.
  static std::string getConfigRandomValue(const std::string& file, std::string_view randomKey,
                                          std::string_view randomValue, std::string_view key);
  // The course id ("sys_study_up") of an ability type at a level; 0 when none.
  static std::int32_t getStudyId(std::int32_t type, std::int32_t level);
  // The "sys_life_skill" row of an ability type at a level.
  static Row getSkill(std::int32_t type, std::int32_t level);

  // A row in the object form that the records' parse reads (cells as texts).
  static data::Json toJson(const vorn::data::ArrayList& row);
  // A cell as text: "" for a missing column or an empty cell.
  static std::string cellText(const vorn::data::ArrayList& row, std::string_view column);

  // --- Cost and reward fields of table rows.

  // The need fields of a row; null for a null row or when no column contributes.
  static data::NeedDataPtr getNeedData(const Row& data, std::int32_t flags = ALL_FLAGS);
  // The reward fields of a row; null for a null row or when no column contributes.
  static data::RewardDataPtr getRewardData(const Row& data, std::int32_t flags = ALL_FLAGS);
  // A currency list (type:amount entries joined by ",") with every amount times `count`; the
  // first entry of a type wins. Never null.
  static data::CurrencysDataPtr getCurrencys(std::string_view value, std::int32_t count = 1);
  // The name of ability 1 to 7; nothing for any other value.
  static std::optional<std::string> getAbilityName(std::int32_t value);

  // --- Props.

  // What a piece of equipment is worth when fed to another.
  static std::int32_t getEquipExp(const data::EquipData& equip);

  // --- Numbers and durations.

  // The decimal text, with a leading "0" for values up to 9 (7 gives "07").
  static std::string getNum(std::int32_t n);
  // A duration written into a pattern: the first "hh", "mm" and "ss" of the lower-cased style
  // become the whole hours (not wrapped at 24), the minutes and the seconds of the duration,
  // through getNum when `isnum`. `type` is the unit of `time`: "h", "m", "ms", otherwise
  // seconds; a negative time counts as 0.
  static std::string getTime(std::int64_t time, std::string_view type = "ms",
                             std::string_view style = "hh:mm:ss", bool isnum = true);
};

}  // namespace cc::vyx::velisse
