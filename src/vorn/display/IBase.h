/*
 * Lets callers treat a view as a data carrier, a cursor and tool tip source and a runnable through
 * one abstract type. The bases are virtual, so a class reaching IDisplayObject by several such
 * paths still has a single subobject of it.
 */
#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "vorn/display/ICursor.h"
#include "vorn/display/IData.h"
#include "vorn/display/IDisplayObject.h"
#include "vorn/display/IToolTip.h"
#include "vorn/utils/IRunnable.h"

namespace vorn::display {

// A framework view base: data slots, a tracked position and the validation steps.
class IBase : public virtual IDisplayObject,
              public virtual IData,
              public virtual ICursor,
              public virtual IToolTip,
              public virtual utils::IRunnable {
 public:
  virtual bool enabled() const = 0;
  virtual void setEnabled(bool value) = 0;
  virtual platform::DisplayObjectPtr owner() const = 0;
  virtual void setOwner(const platform::DisplayObjectPtr& value) = 0;
  virtual platform::Point position() const = 0;
  virtual platform::Point oldPosition() const = 0;
  // Default arguments follow the static type of the caller's pointer, so overriders should repeat
  // the same default.
  virtual void setPosition(const platform::Point& p, bool noEvent = false) = 0;
  virtual void vaildPosition(bool noEvent = false) = 0;
  virtual void vaildSize(bool noEvent = false) = 0;
  virtual void vaildDisplayList(bool noEvent = false) = 0;
};

}  // namespace vorn::display
