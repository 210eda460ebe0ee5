/*
 * Fills a piece from a reply and from its "sys_equip" row, and copies it into another piece. Flat
 * abilities and percentage buffs live in two separate ability objects that each piece creates for
 * itself.
 */
#include "cc/vyx/velisse/data/EquipData.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::data {

void EquipData::copy(ObjectBase& target) const {
  PropData::copy(target);
  auto* t = dynamic_cast<EquipData*>(&target);
  // Any other kind of target keeps just what the base copy gave it.
  if (!t) return;
  t->level_ = level_;
  t->etype_ = etype_;
  t->special_ = special_;
  t->showType_ = showType_;
  t->exp_ = exp_;
  t->maxExp_ = maxExp_;
  // Copies into the target's own ability objects, so a later change to one piece does not reach
  // the other.
  ability_->copy(*t->ability_);
  abilityp_->copy(*t->abilityp_);
}

void EquipData::parseFields(const Json& data) {
  using R = Reply::Rule;
  Reply::read(data, "equip_id", id_, R::Present);
  if (const Json* ability = Reply::get(data, "ability", R::True)) ability_->parse(*ability);
  if (const Json* buffs = Reply::get(data, "extAbilityBuff", R::True))
    parseBuffs(Reply::toText(*buffs));
  Reply::read(data, "level", level_, R::True);
  Reply::read(data, "exp", exp_, R::Present);
  Reply::read(data, "next_exp", maxExp_, R::Present);
}

void EquipData::parseBuffs(const std::string& text) {
  auto fields = Reply::split(text, ':');
  // Fields pair up as type and value: "1:5:3:20" sets type 1 to 5 and type 3 to 20. A last field
  // without a partner is dropped.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
    abilityp_->setAbility(Reply::textToInt(fields[i]), Reply::textToInt(fields[i + 1]));
}

void EquipData::lookUpTable() {
  type_ = EQUIP;
  // The row is found by id, so `id_` must be set before this runs.
  const std::string id = std::to_string(id_);
  etype_ = Reply::textToInt(Common::getConfigValue("sys_equip", id, "type"));
  special_ = Reply::textToInt(Common::getConfigValue("sys_equip", id, "special_role"));
  showType_ = Reply::textToInt(Common::getConfigValue("sys_equip", id, "show_type"));
  lookUpCommon("sys_equip");
}

void EquipData::dispose() {
  ability_->dispose();
  abilityp_->dispose();
  PropData::dispose();
}

}  // namespace cc::vyx::velisse::data
