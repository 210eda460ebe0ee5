#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// Dispatch by type with capture, target and bubble phases. The phases beyond the target only
// exist for objects that name ancestors (display objects override eventAncestors()).
class EventDispatcher : public Object {
 public:
  // A wrapped dispatcher reports `target` as the target of what it dispatches (not owned).
  explicit EventDispatcher(EventDispatcher* target = nullptr) : wrappedTarget_(target) {}
  ~EventDispatcher() override = default;

  std::string className() const override { return "platform::EventDispatcher"; }

  virtual void addEventListener(const std::string& type, const Listener& listener,
                                bool useCapture = false, int priority = 0,
                                bool useWeakReference = false);
  virtual void removeEventListener(const std::string& type, const Listener& listener,
                                   bool useCapture = false);
  // Registered on this object for the type, in either phase.
  bool hasEventListener(const std::string& type) const;
  bool hasEventListener(const std::string& type, const Listener& listener, bool useCapture) const;
  // Registered on this object or any ancestor.
  bool willTrigger(const std::string& type) const;
  // Returns false when a listener prevented the default action.
  virtual bool dispatchEvent(Event& event);
  bool dispatchEvent(const EventPtr& event) { return event ? dispatchEvent(*event) : true; }

 protected:
  // Ancestors from the nearest to the farthest; each is kept alive through the dispatch.
  virtual std::vector<std::shared_ptr<EventDispatcher>> eventAncestors() const { return {}; }

 private:
  struct Registration {
    Listener listener;
    bool useCapture;
    int priority;
    unsigned long order;
    bool removed;
  };
  using List = std::vector<std::shared_ptr<Registration>>;

  void invoke(Event& event, EventPhase phase, bool capture);

  std::unordered_map<std::string, List> listeners_;
  unsigned long nextOrder_ = 0;
  EventDispatcher* wrappedTarget_;
};

using EventDispatcherPtr = std::shared_ptr<EventDispatcher>;

}  // namespace platform

namespace platform {
template <class T>
std::shared_ptr<T> Event::targetAs() const {
  return target_ ? target_->template as<T>() : nullptr;
}
template <class T>
std::shared_ptr<T> Event::currentTargetAs() const {
  return currentTarget_ ? currentTarget_->template as<T>() : nullptr;
}
}  // namespace platform
