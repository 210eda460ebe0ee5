#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/support/Tables.h"

namespace velisse_test {

// Item tables with one entry of each kind: equipment 101 (slot 3, two stars, icon "e101"),
// 102 (slot 4) and 103 (not wearable), goods 7 ("g7") and material 8 ("m8").
inline void addPropTables() {
  addTable("sys_equip", {"ID", "name", "type", "star", "magic_price", "exp_rate", "icon_id"},
           {{"101", "Hat", "3", "2", "120", "0.5", "e101"},
            {"102", "Ring", "4", "1", "80", "1", "e102"},
            {"103", "Bag", "0", "1", "10", "1", "e103"}});
  addTable("sys_goods", {"ID", "name", "star", "icon_id"}, {{"7", "Cake", "1", "g7"}});
  addTable("sys_material", {"ID", "name", "star", "icon_id"}, {{"8", "Silk", "3", "m8"}});
  addTable("sys_equip_exp", {"id", "total_exp"}, {{"12", "300"}});
}

// A bag entry parsed from a reply object.
inline cc::vyx::velisse::data::PropDataPtr propOf(const std::string& json) {
  auto j = cc::vyx::velisse::data::Json::parse(json);
  auto p = cc::vyx::velisse::data::PropData::getPropData(j);
  if (p) p->parse(j);
  return p;
}

inline cc::vyx::velisse::data::EquipDataPtr equipOf(int id, int level, int state = 0) {
  return std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(
      propOf(R"({"team":1,"id":)" + std::to_string(id) + R"(,"equip_id":)" + std::to_string(id) +
             R"(,"level":)" + std::to_string(level) + R"(,"exp":10,"count":1,"state":)" +
             std::to_string(state) + "}"));
}

}  // namespace velisse_test
