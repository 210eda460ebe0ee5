#pragma once

#include <climits>
#include <string>

#include "platform/display/DisplayObject.h"
#include "vorn/core/basic/IDisplayable.h"
#include "vorn/display/IDisplayObject.h"

namespace vorn::display {

// A framework display container. These are the child operations a container may redirect (a view
// keeps its children in a pane); the rest of the platform container surface is reached through
// displayObject().
class IDisplayObjectContainer : public virtual IDisplayObject,
                                public virtual core::basic::IDisplayable {
 public:
  virtual platform::DisplayObjectPtr addChild(const platform::DisplayObjectPtr& child) = 0;
  virtual platform::DisplayObjectPtr addChildAt(const platform::DisplayObjectPtr& child,
                                                int index) = 0;
  virtual platform::DisplayObjectPtr removeChild(const platform::DisplayObjectPtr& child) = 0;
  virtual platform::DisplayObjectPtr removeChildAt(int index) = 0;
  virtual void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) = 0;
  virtual platform::DisplayObjectPtr getChildAt(int index) const = 0;
  virtual platform::DisplayObjectPtr getChildByName(const std::string& name) const = 0;
  virtual int getChildIndex(const platform::DisplayObjectPtr& child) const = 0;
  virtual int numChildren() const = 0;
};

}  // namespace vorn::display
