#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The win-streak badge: the streak count and the bonus it earns followed by "%奖励". The badge
// must be on the stage when the count is set; a count set earlier is lost.
class HitItem : public Item {
 public:
  HitItem();

  std::string className() const override { return "cc.vyx.velisse.item::HitItem"; }

  void setValue(std::int32_t streak);

  // The bonus percent of a streak: the streak's entry of "sys_role" row "1", column
  // "win_reward_rate" (hundredths of a percent, ":"-separated), whole percents; 0 when the entry
  // is missing or not a number.
  static std::int32_t bonus(std::int32_t streak);

  const TextPtr& count() const { return count_; }
  const TextPtr& rate() const { return rate_; }

 protected:
  void init() override;

 private:
  TextPtr count_;
  TextPtr rate_;
};

}  // namespace cc::vyx::velisse::item
