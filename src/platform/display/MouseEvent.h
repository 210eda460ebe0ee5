#pragma once

#include <memory>

#include "platform/core/Event.h"

namespace platform {

class InteractiveObject;

// A pointer event (mouse or touch). Positions are read from the target: localX/localY in the
// space of the object the event was dispatched to, stageX/stageY in the stage's space.
class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* CLICK = "click";
  static constexpr const char* DOUBLE_CLICK = "doubleClick";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";

  // rollOver and rollOut do not bubble; the others do.
  explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                      double localX = 0, double localY = 0, double stageX = 0, double stageY = 0,
                      bool buttonDown = false);
  std::string className() const override { return "platform::MouseEvent"; }
  std::shared_ptr<Event> clone() const override;

  double localX() const { return localX_; }
  double localY() const { return localY_; }
  void setLocal(double x, double y) {
    localX_ = x;
    localY_ = y;
  }
  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }
  bool buttonDown() const { return buttonDown_; }
  int delta() const { return delta_; }
  void setDelta(int d) { delta_ = d; }
  bool ctrlKey() const { return ctrl_; }
  bool altKey() const { return alt_; }
  bool shiftKey() const { return shift_; }
  void setModifiers(bool ctrl, bool alt, bool shift) {
    ctrl_ = ctrl;
    alt_ = alt;
    shift_ = shift;
  }
  // The object the pointer came from (over events) or went to (out events); not owned.
  std::shared_ptr<InteractiveObject> relatedObject() const { return related_.lock(); }
  void setRelatedObject(const std::shared_ptr<InteractiveObject>& o) { related_ = o; }
  // True when a finger, not a mouse, moved the pointer.
  bool fromTouch() const { return fromTouch_; }
  void setFromTouch(bool v) { fromTouch_ = v; }

 protected:
  MouseEvent(const MouseEvent& other) = default;

 private:
  double localX_, localY_, stageX_, stageY_;
  bool buttonDown_;
  int delta_ = 0;
  bool ctrl_ = false, alt_ = false, shift_ = false;
  bool fromTouch_ = false;
  std::weak_ptr<InteractiveObject> related_;
};

}  // namespace platform
