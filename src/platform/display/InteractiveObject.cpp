/*
 * Makes the two pointer switches readable and writable by name; any other name falls through to
 * DisplayObject.
 */
#include "platform/display/InteractiveObject.h"

namespace platform {

Value InteractiveObject::getProperty(const std::string& name) const {
  if (name == "mouseEnabled") return mouseEnabled_;
  if (name == "doubleClickEnabled") return doubleClickEnabled_;
  return DisplayObject::getProperty(name);
}

bool InteractiveObject::setProperty(const std::string& name, const Value& value) {
  if (name == "mouseEnabled") {
    mouseEnabled_ = value.toBool();
    return true;
  }
  if (name == "doubleClickEnabled") {
    doubleClickEnabled_ = value.toBool();
    return true;
  }
  return DisplayObject::setProperty(name, value);
}

bool InteractiveObject::hasProperty(const std::string& name) const {
  // Keep these names in step with getProperty and setProperty, or a property that works would be
  // reported as missing.
  return name == "mouseEnabled" || name == "doubleClickEnabled" || DisplayObject::hasProperty(name);
}

}  // namespace platform
