#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// A string-typed event. Subclasses add fields and override clone() so a redispatched event keeps
// them.
class Event : public Object {
 public:
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* OPEN = "open";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";
  // On the stage: the pointer left the window.
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false);

  std::string className() const override { return "platform::Event"; }
  virtual std::shared_ptr<Event> clone() const;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }

  // The object the event was dispatched to, and the one whose listeners run now. Valid while the
  // dispatch runs (the dispatch keeps both alive).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  template <class T>
  std::shared_ptr<T> targetAs() const;
  template <class T>
  std::shared_ptr<T> currentTargetAs() const;

  void stopPropagation() { stopped_ = true; }
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  void preventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }
  bool isPropagationStopped() const { return stopped_; }
  bool isImmediatePropagationStopped() const { return stoppedNow_; }

 protected:
  // Copies the base fields into a fresh event of a subclass's clone().
  Event(const Event& other);

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
  bool dispatched_ = false;
};

using EventPtr = std::shared_ptr<Event>;
using ListenerFunction = std::function<void(Event&)>;
// A listener is a handle: "the same listener" is the same handle.
using Listener = std::shared_ptr<ListenerFunction>;

template <class F>
Listener makeListener(F&& f) {
  return std::make_shared<ListenerFunction>(std::forward<F>(f));
}

}  // namespace platform
