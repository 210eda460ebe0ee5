#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/RewardData.h"

namespace cc::vyx::velisse::action {

// The standard reward presentation: the reward goes into the bag at once, then its chips pop up
// one after another and fly into their counters, and an ability panel fills its bar to the
// ability's new value.
class AwordsAction : public Action {
 public:
  explicit AwordsAction(std::function<void()> fun = {}) : Action(std::move(fun)) {}

  // Reads `reward`; anything but an object counts as none and starts nothing.
  void readDatas(int cmd, const platform::Value& data) override;
  void dispose() override;

  const data::RewardDataPtr& reward() const { return reward_; }

 private:
  void abilityPanel(std::vector<vorn::utils::opers::OperPtr>& steps);

  data::RewardDataPtr reward_;
};

}  // namespace cc::vyx::velisse::action
