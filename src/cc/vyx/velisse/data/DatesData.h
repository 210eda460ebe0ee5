#pragma once

#include "cc/vyx/velisse/data/ObjectBase.h"
#include "cc/vyx/velisse/data/TimerData.h"

namespace cc::vyx::velisse::data {

// The date under way: its "sys_date" place (0 when none), the end of the date boost in wall-clock
// milliseconds, and the countdown to its reward. The date screens end a date by initialize().
class DatesData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::DatesData"; }

  double buffTime() const { return buffTime_; }
  void setBuffTime(double buffTime) { buffTime_ = buffTime; }
  const TimerDataPtr& rewardTime() const { return rewardTime_; }

  // `id`, `date_id` (0 keeps the place), `buff_time`, `reward_time`.
  void parse(const Json& data) override;

 private:
  double buffTime_ = 0;
  TimerDataPtr rewardTime_ = std::make_shared<TimerData>();
};

using DatesDataPtr = std::shared_ptr<DatesData>;

}  // namespace cc::vyx::velisse::data
