#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"

namespace cc::vyx::velisse::action {

// The gold paid for the date boost rises from the gold counter.
class BuyDateAction : public Action {
 public:
  explicit BuyDateAction(std::function<void()> fun = {}) : Action(std::move(fun)) {}
  // Reads `gold` of what it is handed.
  void readDatas(int cmd, const platform::Value& data) override;
};

}  // namespace cc::vyx::velisse::action
