#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace vorn::events {

// The platform dispatcher's operations plus the ones the listener book makes possible.
// Implementers that also derive from platform::EventDispatcher forward the first five to it.
class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;

  virtual void addEventListener(const std::string& type, const platform::Listener& listener,
                                bool useCapture = false, int priority = 0,
                                bool useWeakReference = false) = 0;
  virtual void removeEventListener(const std::string& type, const platform::Listener& listener,
                                   bool useCapture = false) = 0;
  virtual bool dispatchEvent(platform::Event& event) = 0;
  virtual bool hasEventListener(const std::string& type) const = 0;
  virtual bool willTrigger(const std::string& type) const = 0;

  virtual void removeWithEventListener(const std::string& type, bool useCapture = false) = 0;
  virtual void removeAllEventListener() = 0;
  virtual void dispatchWithEvent(const std::string& type, bool bubbles = false,
                                 const platform::Value& data = {}) = 0;
};

}  // namespace vorn::events
