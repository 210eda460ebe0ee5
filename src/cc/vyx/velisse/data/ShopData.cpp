/*
 * Fills a shop offer from its row, then builds the prop from that same row. When "team" is true,
 * the prop is read a second time from the goods table of its type, so the goods row has the later
 * say.
 */
#include "cc/vyx/velisse/data/ShopData.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/EquipData.h"

namespace cc::vyx::velisse::data {

void ShopData::dispose() {
  if (prop_) prop_->dispose();
  ObjectBase::dispose();
}

void ShopData::parse(const Json& data) {
  using R = Reply::Rule;
  ObjectBase::parse(data);
  Reply::read(data, "type", type_, R::True);
  Reply::read(data, "effect_time", effectTime_, R::Present);
  Reply::read(data, "price", price_, R::Present);
  prop_ = PropData::getPropData(data);
  if (!prop_ || !Reply::isTrue(data, "team")) return;
  const Json* goodsId = Reply::find(data, "goods_id");
  const char* table = PropData::tableOf(prop_->type());
  auto row = Common::getConfigObject(table, goodsId ? Reply::toText(*goodsId) : "");
  if (row) {
    Json goods = Common::toJson(*row);
    // Set by hand because the goods row spells its key "ID".
    if (const Json* id = Reply::find(goods, "ID")) prop_->setId(Reply::toInt(*id));
    prop_->parse(goods);
  }
  // Comes after both parses, so an equip from this path ends at level 1 even when no goods row was
  // found.
  if (auto equip = std::dynamic_pointer_cast<EquipData>(prop_)) equip->setLevel(1);
}

}  // namespace cc::vyx::velisse::data
