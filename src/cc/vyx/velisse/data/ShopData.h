#pragma once

#include "cc/vyx/velisse/data/PropData.h"

namespace cc::vyx::velisse::data {

// One offer of the shop: a "sys_shop" row with its price and the prop it sells.
class ShopData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ShopData"; }

  std::int32_t type() const { return type_; }
  std::int32_t effectTime() const { return effectTime_; }
  // A currency list, type:amount entries joined by ",".
  const std::string& price() const { return price_; }
  // Null when the row names no team of props.
  const PropDataPtr& prop() const { return prop_; }

  void dispose() override;
  // `data` is a "sys_shop" row in object form (Common::toJson); the prop reads the row of its
  // goods table like a reply object.
  void parse(const Json& data) override;

 private:
  std::int32_t type_ = 0;
  std::int32_t effectTime_ = 0;
  std::string price_;
  PropDataPtr prop_;
};

using ShopDataPtr = std::shared_ptr<ShopData>;

}  // namespace cc::vyx::velisse::data
