#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/NeedData.h"

namespace cc::vyx::velisse::action {

// The price of the VIP pass ("sys_vip" row "1") leaves the bag, its chips side by side.
class VipAction : public Action {
 public:
  explicit VipAction(std::function<void()> fun = {}) : Action(std::move(fun)) {}
  void readDatas(int cmd, const platform::Value& data) override;

  // Takes a price's currencies from the bag and plays its chips; nothing for no price.
  static void spend(Action& action, const data::NeedDataPtr& price);
};

}  // namespace cc::vyx::velisse::action
