#pragma once

#include "cc/vyx/velisse/data/ObjectBase.h"
#include "cc/vyx/velisse/data/TimerData.h"

namespace cc::vyx::velisse::data {

// One action-point pool with its regeneration countdown.
class ApData : public ObjectBase {
 public:
  static constexpr std::int32_t NORMAL_AP = 1;
  static constexpr std::int32_t ARENA_AP = 2;
  static constexpr std::int32_t PLUNDER_AP = 3;

  explicit ApData(std::int32_t type = 0) : type_(type) {}
  std::string className() const override { return "cc.vyx.velisse.data::ApData"; }

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }
  std::int32_t max() const { return max_; }
  const TimerDataPtr& time() const { return time_; }

  // Only the points: the pool's type, maximum and countdown stay.
  void initialize() override;
  void dispose() override;
  // Every key always: a missing one gives 0, so a pool without `ap_cd` has a finished countdown.
  void parse(const Json& data) override;

 private:
  std::int32_t type_ = 0;
  std::int32_t value_ = 0;
  std::int32_t max_ = 0;
  TimerDataPtr time_ = std::make_shared<TimerData>();
};

using ApDataPtr = std::shared_ptr<ApData>;

}  // namespace cc::vyx::velisse::data
