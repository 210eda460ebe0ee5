#pragma once

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// One place of a date list reply, with its events (objects with `event_id` and `is_active`).
class DateData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::DateData"; }

  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }
  // The reply's `event_list` as it came; null when the reply had none.
  const Json& activeEvents() const { return activeEvents_; }

  // `id`, then `date_id`, `is_active` and `event_list`, the last three whether or not present.
  void parse(const Json& data) override;

 private:
  bool active_ = false;
  Json activeEvents_;
};

using DateDataPtr = std::shared_ptr<DateData>;

}  // namespace cc::vyx::velisse::data
