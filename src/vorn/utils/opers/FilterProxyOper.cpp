/*
 * Builds a new proxy at each start, applies it to the display object and hands it to the base
 * tween as the object to animate.
 */
#include "vorn/utils/opers/FilterProxyOper.h"

#include "vorn/utils/ReflectUtil.h"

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
  // The proxy gets a clone, so the tween changes the copy and the filter passed in can serve
  // again.
  proxy_ = std::make_shared<filter::FilterProxy>(filter_ ? filter_->clone() : nullptr,
                                                 autoUpdateIndex_, callLaterInv_);
  // A text path is resolved at each start, so it may name an object created after this operation.
  // If no object results, the proxy is tweened without being applied.
  platform::Value target =
      filterTarget_.isString() ? ReflectUtil::eval(filterTarget_.toString()) : filterTarget_;
  if (auto display = target.toObject()) proxy_->applyFilter(display);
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
