/*
 * Keeps one filter's entry in a display object's filter list in step with the filter held here.
 * applyFilter sets the owner and the position, and later writes go through setProperty to refresh,
 * which ends in updateFilter at once or by way of a deferred call. The owner is held weakly, so
 * the methods that touch its list lock it first and do nothing to the list once it is gone.
 */
#include "vorn/filter/FilterProxy.h"

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "vorn/utils/FunctionCall.h"

namespace vorn::filter {

FilterProxy::FilterProxy(platform::BitmapFilterPtr filter, bool autoUpdateIndex,
                         double callLaterInv)
    : filter_(std::move(filter)), autoUpdateIndex_(autoUpdateIndex), callLaterInv_(callLaterInv) {}

FilterProxy::~FilterProxy() = default;

void FilterProxy::applyFilter(const platform::ObjectPtr& target) {
  if (!filter_ || !target) return;
  if (auto picture = target->as<platform::BitmapData>()) {
    picture->applyFilter(*filter_);
  } else if (auto display = target->as<platform::DisplayObject>()) {
    owner_ = display;
    auto list = display->filters();
    list.push_back(filter_);
    display->setFilters(list);
    // The filter was appended, so its position is the last one: two filters before give a list of
    // three and index 2.
    index_ = static_cast<int>(list.size()) - 1;
  } else {
    return;
  }
  if (!std::isnan(callLaterInv_) && !deferred_) {
    // The deferred call holds the proxy weakly, so a waiting refresh neither keeps the proxy alive
    // nor reaches a destroyed one.
    std::weak_ptr<FilterProxy> weak = as<FilterProxy>();
    deferred_ = utils::FunctionCall::create(
        [weak] {
          if (auto proxy = weak.lock()) proxy->updateFilter();
        },
        false, callLaterInv_);
  }
}

bool FilterProxy::holdsFilterAt(const std::vector<platform::BitmapFilterPtr>& list,
                                int position) const {
  return position >= 0 && position < static_cast<int>(list.size()) && list[position] && filter_ &&
         list[position]->equals(*filter_);
}

int FilterProxy::updateIndex() {
  auto display = owner_.lock();
  if (!display || index_ == -1) {
    index_ = -1;
    return index_;
  }
  auto list = display->filters();
  if (holdsFilterAt(list, index_)) return index_;
  int found = -1;
  // The tracked position has already failed the test and is skipped, and the search ends at the
  // first match.
  for (int i = 0; i < static_cast<int>(list.size()) && found == -1; ++i)
    if (i != index_ && holdsFilterAt(list, i)) found = i;
  index_ = found;
  return index_;
}

void FilterProxy::changeFilter(platform::BitmapFilterPtr filter) {
  // The search compares with the held filter, so it has to run before the replacement, which the
  // list does not contain yet.
  updateIndex();
  filter_ = std::move(filter);
  updateFilter();
}

void FilterProxy::removeFilter() {
  auto display = owner_.lock();
  if (updateIndex() == -1 || !display) return;
  auto list = display->filters();
  list.erase(list.begin() + index_);
  display->setFilters(list);
  // The position now belongs to another filter; writing there would overwrite it.
  index_ = -1;
}

void FilterProxy::updateFilter() {
  auto display = owner_.lock();
  if (!display || index_ == -1) return;
  auto list = display->filters();
  if (index_ >= static_cast<int>(list.size())) updateIndex();
  if (filter_ && index_ >= 0 && index_ < static_cast<int>(list.size())) list[index_] = filter_;
  display->setFilters(list);
}

platform::Value FilterProxy::getProperty(const std::string& name) const {
  return filter_ ? filter_->getProperty(name) : platform::Value();
}

bool FilterProxy::setProperty(const std::string& name, const platform::Value& value) {
  // The position is searched before the write, because afterwards the held filter may no longer
  // equal the copy in the list.
  if (autoUpdateIndex_) updateIndex();
  bool set = filter_ && filter_->setProperty(name, value);
  refresh();
  return set;
}

bool FilterProxy::hasProperty(const std::string& name) const {
  return filter_ && filter_->hasProperty(name);
}

void FilterProxy::refresh() {
  if (std::isnan(callLaterInv_)) {
    updateFilter();
  } else if (deferred_) {
    deferred_->call();
  }
}

}  // namespace vorn::filter
