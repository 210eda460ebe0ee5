#pragma once

#include "cc/vyx/velisse/data/PropData.h"

namespace cc::vyx::velisse::data {

// A consumable, described by its "sys_goods" row.
class ItemData : public PropData {
 public:
  ItemData() { type_ = ITEM; }
  std::string className() const override { return "cc.vyx.velisse.data::ItemData"; }

 protected:
  void lookUpTable() override;
};

using ItemDataPtr = std::shared_ptr<ItemData>;

}  // namespace cc::vyx::velisse::data
