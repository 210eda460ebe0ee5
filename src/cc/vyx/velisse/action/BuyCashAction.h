#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// Gold exchanged for cash: the gold chip rises from its counter, then the cash chip flies in.
class BuyCashAction : public Action, public RecordingAction<BuyCashAction> {
 public:
  explicit BuyCashAction(std::function<void()> fun = {}) : Action(std::move(fun)) {}
  // Reads `cost_gold` and `add_cash`; changes the bag at once.
  void readDatas(int cmd, const platform::Value& data) override;
};

}  // namespace cc::vyx::velisse::action
