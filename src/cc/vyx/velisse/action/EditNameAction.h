#pragma once

#include <functional>
#include <string_view>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/NeedData.h"

namespace cc::vyx::velisse::action {

// The price of a new name leaves the bag, its chips side by side.
class EditNameAction : public Action {
 public:
  explicit EditNameAction(std::function<void()> fun = {}) : Action(std::move(fun)) {}
  void readDatas(int cmd, const platform::Value& data) override;

  // "type:amount,type:amount...": currencies 1-5, the first pair of a currency counting; null
  // for no price (an empty cell or "0").
  static data::NeedDataPtr parseCost(std::string_view cell);
  // The price in "sys_role" row "1", `change_name_cost`.
  static data::NeedDataPtr nameCost();
};

}  // namespace cc::vyx::velisse::action
