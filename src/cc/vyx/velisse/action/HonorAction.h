#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// The achievements a claim granted, one after another from the last of the reply's list to the
// first: each its story, its notice band, its reward tip and its news. Entries in any state but
// granted play nothing. Every reply it is handed is also written down, where tests read it.
class HonorAction : public Action, public RecordingAction<HonorAction> {
 public:
  static constexpr std::int32_t GRANTED = 2;

  explicit HonorAction(std::function<void()> fun = {});

  void readDatas(int cmd, const platform::Value& data) override;
  void dispose() override;

  const platform::Value& data() const { return data_; }

 private:
  platform::Value data_;
};

}  // namespace cc::vyx::velisse::action
