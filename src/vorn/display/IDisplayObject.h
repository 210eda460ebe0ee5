#pragma once

#include "platform/display/DisplayObject.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/events/IEventDispatcher.h"

namespace vorn::display {

// A framework display object: the platform display object's surface (reached through
// displayObject()), the framework dispatcher and dispose().
class IDisplayObject : public virtual events::IEventDispatcher,
                       public virtual core::basic::IObject {
 public:
  virtual platform::DisplayObject& displayObject() = 0;
  virtual const platform::DisplayObject& displayObject() const = 0;
};

}  // namespace vorn::display
