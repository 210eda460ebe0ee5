#include "vorn/utils/opers/FilterProxyOper.h"

namespace vorn::utils::opers {

FilterProxyOper::FilterProxyOper(platform::Value target, platform::BitmapFilterPtr filter,
                                 int duration, platform::TweenVars params, bool invert,
                                 bool autoUpdateIndex, double callLaterInv)
    : TweenOper(nullptr, duration, std::move(params), invert),
      filterTarget_(std::move(target)),
      filter_(std::move(filter)),
      autoUpdateIndex_(autoUpdateIndex),
      callLaterInv_(callLaterInv) {}

void FilterProxyOper::execute() {
  proxy_ = std::make_shared<filter::FilterProxy>(filter_ ? filter_->clone() : nullptr,
                                                 autoUpdateIndex_, callLaterInv_);
  // A target named by a text path is not resolved: there is no lookup of objects by path.
  if (auto display = filterTarget_.toObject()) proxy_->applyFilter(display);
  // The engine holds its targets weakly; this operation keeps the proxy for the tween.
  setTweenTarget(proxy_);
  TweenOper::execute();
}

void FilterProxyOper::dispose() {
  proxy_.reset();
  filterTarget_ = {};
  TweenOper::dispose();
}

}  // namespace vorn::utils::opers
