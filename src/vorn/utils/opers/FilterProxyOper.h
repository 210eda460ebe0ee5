#pragma once

#include <cmath>
#include <memory>

#include "platform/display/BitmapFilter.h"
#include "vorn/filter/FilterProxy.h"
#include "vorn/utils/opers/TweenOper.h"

namespace vorn::utils::opers {

// Tweens the properties of a display filter on a display object: at the start it places a
// copy of `filter` on the target through a FilterProxy and tweens the proxy, which refreshes
// the target as the values change. target() is the display object, or a text path to one that
// ReflectUtil::eval resolves at the start.
class FilterProxyOper : public TweenOper {
 public:
  explicit FilterProxyOper(platform::Value target = {}, platform::BitmapFilterPtr filter = nullptr,
                           int duration = 100, platform::TweenVars params = {}, bool invert = false,
                           bool autoUpdateIndex = false, double callLaterInv = std::nan(""));

  std::string className() const override { return "vorn.utils.opers::FilterProxyOper"; }

  void execute() override;
  void dispose() override;

  platform::Value target() const override { return filterTarget_; }
  void setTarget(const platform::Value& target) override { filterTarget_ = target; }

  const platform::BitmapFilterPtr& filter() const { return filter_; }
  // The proxy of the run under way (nothing before the start).
  const std::shared_ptr<filter::FilterProxy>& proxy() const { return proxy_; }
  bool autoUpdateIndex() const { return autoUpdateIndex_; }
  double callLaterInv() const { return callLaterInv_; }

 private:
  platform::Value filterTarget_;
  platform::BitmapFilterPtr filter_;
  bool autoUpdateIndex_;
  double callLaterInv_;
  std::shared_ptr<filter::FilterProxy> proxy_;
};

}  // namespace vorn::utils::opers
