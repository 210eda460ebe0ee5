/*
 * An object of this class can be used through the platform's dispatcher type or through
 * IEventDispatcher, and both lead to the same overrides. Adding and removing keep the platform
 * registration and book_ in step, while dispatching and queries pass straight to the platform.
 * dispose() then relies on the book to find what has to be unregistered.
 */
#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/events/IEventDispatcher.h"
#include "vorn/events/ListenerBook.h"

namespace vorn::events {

// The platform dispatcher that remembers what was registered through it, so that dispose()
// leaves no listener behind.
class EventDispatcher : public platform::EventDispatcher,
                        public IEventDispatcher,
                        public core::basic::IObject {
 public:
  explicit EventDispatcher(platform::EventDispatcher* target = nullptr)
      : platform::EventDispatcher(target) {}

  std::string className() const override { return "vorn.events::EventDispatcher"; }

  void addEventListener(const std::string& type, const platform::Listener& listener,
                        bool useCapture = false, int priority = 0,
                        bool useWeakReference = false) override;
  void removeEventListener(const std::string& type, const platform::Listener& listener,
                           bool useCapture = false) override;
  using platform::EventDispatcher::dispatchEvent;
  // IEventDispatcher declares this pure, and a function of the same name inherited from the
  // platform base would not implement it. One override serves both bases; hasEventListener() and
  // willTrigger() follow the same pattern.
  bool dispatchEvent(platform::Event& event) override {
    return platform::EventDispatcher::dispatchEvent(event);
  }
  using platform::EventDispatcher::hasEventListener;
  bool hasEventListener(const std::string& type) const override {
    return platform::EventDispatcher::hasEventListener(type);
  }
  bool willTrigger(const std::string& type) const override {
    return platform::EventDispatcher::willTrigger(type);
  }

  void removeWithEventListener(const std::string& type, bool useCapture = false) override;
  void removeAllEventListener() override;
  void dispatchWithEvent(const std::string& type, bool bubbles = false,
                         const platform::Value& data = {}) override;

  // Repeating this is harmless, as an empty book returns at once. Listeners added afterwards are
  // booked again and need another call.
  void dispose() override { removeAllEventListener(); }

  const ListenerBook& listenerBook() const { return book_; }

 private:
  ListenerBook::Unregister unregister();

  ListenerBook book_;
};

}  // namespace vorn::events
