/*
 * Picks the prop class from `team` and fills it in a fixed order: common keys, the subclass's
 * keys, then the goods table. The table look-up depends on the id read before it.
 */
#include "cc/vyx/velisse/data/PropData.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/ItemData.h"
#include "cc/vyx/velisse/data/MaterialData.h"

namespace cc::vyx::velisse::data {

PropDataPtr PropData::create(std::int32_t team) {
  switch (team) {
    case EQUIP:
      return std::make_shared<EquipData>();
    case ITEM:
      return std::make_shared<ItemData>();
    case MATERIAL:
      return std::make_shared<MaterialData>();
    default:
      return nullptr;
  }
}

const char* PropData::tableOf(std::int32_t team) {
  switch (team) {
    case EQUIP:
      return "sys_equip";
    case ITEM:
      return "sys_goods";
    case MATERIAL:
      return "sys_material";
    default:
      return nullptr;
  }
}

// Only creates the object; the caller still has to call parse() on it with the same data.
PropDataPtr PropData::getPropData(const Json& data) {
  const Json* team = Reply::find(data, "team");
  return team ? create(Reply::toInt(*team)) : nullptr;
}

void PropData::copy(ObjectBase& target) const {
  GameData::copy(target);
  auto* t = dynamic_cast<PropData*>(&target);
  // A target of another class keeps just what the base copy gave it.
  if (!t) return;
  t->type_ = type_;
  t->count_ = count_;
  t->state_ = state_;
  t->locked_ = locked_;
  t->star_ = star_;
}

void PropData::parse(const Json& data) {
  using R = Reply::Rule;
  GameData::parse(data);
  // Replaces any `oid` the base parse has read.
  Reply::read(data, "index", oid_, R::Present);
  Reply::read(data, "team", type_, R::Present);
  Reply::read(data, "count", count_, R::Present);
  Reply::read(data, "state", state_, R::Present);
  // Only a value of exactly 1 locks the prop; 0 and 2 both unlock it.
  if (const Json* locked = Reply::get(data, "locked")) locked_ = Reply::toReal(*locked) == 1;
  parseFields(data);
  // Must stay last: it uses id_ as the row key, and in items and materials it overwrites the name
  // and team read above.
  lookUpTable();
}

void PropData::lookUpCommon(const char* table) {
  const std::string id = std::to_string(id_);
  star_ = Reply::textToInt(Common::getConfigValue(table, id, "star"));
  name_ = Common::getConfigValue(table, id, "name");
}

}  // namespace cc::vyx::velisse::data
