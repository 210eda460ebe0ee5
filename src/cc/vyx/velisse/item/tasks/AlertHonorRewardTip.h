#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/tasks/HonorItem.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// What a granted achievement gave: its tile and one chip per part of the entry's reward, one
// under the other. The reward is put into the bag (and its ability experience into girl 1) the
// moment the tip is placed, whether or not it is seen; the tip stays until closed.
class AlertHonorRewardTip : public AlertItem {
 public:
  static constexpr int WIDTH = 342;
  static constexpr int START_HEIGHT = 260;
  static constexpr int CHIPS_Y = 260;
  static constexpr int CHIP_STEP = 50;

  explicit AlertHonorRewardTip(platform::Value data);
  std::string className() const override { return "cc.vyx.velisse.item::AlertHonorRewardTip"; }

  // The height the tip takes for n chips.
  static int heightFor(int chips) { return 264 + CHIP_STEP * chips + 30; }

  const HonorItemPtr& tile() const { return tile_; }
  const std::vector<std::shared_ptr<Item>>& chips() const { return chips_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void pay();

  HonorItemPtr tile_;
  std::vector<std::shared_ptr<Item>> chips_;
  std::shared_ptr<Scale9Grid> frame_;
  ButtonPtr close_;
  std::shared_ptr<data::RewardData> reward_;
};

using AlertHonorRewardTipPtr = std::shared_ptr<AlertHonorRewardTip>;

}  // namespace cc::vyx::velisse::item
