#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/TimerData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A countdown bound to a model timer (the job board's refresh). A notification of the timer (or
// update()) with time left starts the per-frame display; each frame reads the time left from the
// timer, never a sum of frame intervals. At zero it hides its text, leaves the frame pump and
// sends "time_complete"; a notification at or below zero also sends it, leaving the pump alone.
class TimeItem : public Item {
 public:
  explicit TimeItem(bool isRefresh = false);

  // What the family members change.
  struct Look {
    double width = 290;
    bool background = true;
    std::string caption;
    double textX = 135;
    double textSize = 24;
    bool white = true;
    bool bracketed = false;  // "(mm:ss)" instead of "hh:mm:ss"
    bool completesOnNotify = true;
    bool touches = true;
    bool isRefresh = false;
  };

  std::string className() const override { return "cc.vyx.velisse.item::TimeItem"; }

  // The bound timer; binding the one bound does nothing.
  const data::TimerDataPtr& time() const { return timer_; }
  void setTimer(const data::TimerDataPtr& timer);
  // A TimerData binds it; anything else unbinds.
  void setData(const platform::Value& value) override;

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void run(int interval = 0) override;

  const TextPtr& text() const { return text_; }

  // Stops observing and leaves the pump, then the view's dispose.
  void dispose() override;

 protected:
  explicit TimeItem(Look look);

  void init() override;

 private:
  std::string format(std::int32_t ms) const;
  void show(std::int32_t ms);

  Look look_;
  data::TimerDataPtr timer_;
  TextPtr text_;
};

using TimeItemPtr = std::shared_ptr<TimeItem>;

}  // namespace cc::vyx::velisse::item
