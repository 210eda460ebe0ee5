#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/display/BitmapFilter.h"

namespace platform {
class DisplayObject;
}

namespace vorn::utils {
class FunctionCall;
}

namespace vorn::filter {

// One filter placed in a display object's filter list, whose named properties can be changed
// (by hand or by a tween) with the display object refreshed after each change.
//
// A display object keeps copies of the filters it is given, so the proxy finds its filter by
// value (BitmapFilter::equals) at the position it tracks, and every refresh writes the whole
// list back. Property reads and writes on the proxy go to its filter.
class FilterProxy : public platform::Object {
 public:
  // `callLaterInv` NaN refreshes at once after each write; a number defers the refresh by that
  // many milliseconds, so several writes within the delay refresh once with the last values.
  explicit FilterProxy(platform::BitmapFilterPtr filter = nullptr, bool autoUpdateIndex = false,
                       double callLaterInv = std::nan(""));
  ~FilterProxy() override;

  std::string className() const override { return "vorn.filter::FilterProxy"; }

  // The tracked position in the owner's filter list; -1 when not placed or lost.
  int index() const { return index_; }
  std::shared_ptr<platform::DisplayObject> owner() const { return owner_.lock(); }
  bool autoUpdateIndex() const { return autoUpdateIndex_; }
  void setAutoUpdateIndex(bool v) { autoUpdateIndex_ = v; }
  double callLaterInv() const { return callLaterInv_; }

  // A picture (BitmapData) is filtered in place, once. A display object becomes the owner and
  // gets the filter appended to its list.
  void applyFilter(const platform::ObjectPtr& target);
  // Finds the filter again: the tracked position when it still holds an equal filter, else
  // the first other position that does; -1 otherwise, and once lost it stays lost.
  int updateIndex();
  // Replaces the filter and refreshes the owner's entry with the new one.
  void changeFilter(platform::BitmapFilterPtr filter);
  // Takes the filter out of the owner's list; the proxy no longer tracks a position.
  void removeFilter();
  // Writes the filter into the owner's list at the tracked position.
  void updateFilter();

  // The filter's property; nothing without a filter.
  platform::Value getProperty(const std::string& name) const override;
  // Sets the filter's property, then refreshes the owner (at once or deferred).
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  const platform::BitmapFilterPtr& filter() const { return filter_; }

 private:
  bool holdsFilterAt(const std::vector<platform::BitmapFilterPtr>& list, int position) const;
  void refresh();

  platform::BitmapFilterPtr filter_;
  bool autoUpdateIndex_;
  double callLaterInv_;
  std::weak_ptr<platform::DisplayObject> owner_;
  int index_ = -1;
  std::shared_ptr<utils::FunctionCall> deferred_;
};

}  // namespace vorn::filter
