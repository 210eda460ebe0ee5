#pragma once

#include <memory>

#include "platform/core/Object.h"

namespace platform {

class BitmapData;

// The room a filter needs around the picture it filters, in pixels of the picture.
struct FilterPadding {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A filter is a value: display objects keep copies of the filters they are given and hand out
// copies, so a filter is changed by writing the whole list back. Subclasses expose their
// parameters as named properties (getProperty/setProperty) for tweens.
//
// Drawing: an object with filters is drawn (without its filters, transform or colour transform)
// into a transparent picture grown by the padding of all its filters, then each filter's apply()
// runs on that picture in list order, and the result is drawn with the object's transform. The
// result is cached until the object's content or its filter list changes.
class BitmapFilter : public Object {
 public:
  std::string className() const override { return "platform::BitmapFilter"; }

  virtual std::shared_ptr<BitmapFilter> clone() const = 0;
  // Same kind and same parameters.
  virtual bool equals(const BitmapFilter& other) const = 0;
  // What the filter may spread beyond the source picture.
  virtual FilterPadding padding() const { return {}; }
  // Filters the picture in place (straight ARGB, on the CPU). The picture already carries the
  // padding around the drawn content.
  virtual void apply(BitmapData& picture) const = 0;
};

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

}  // namespace platform
