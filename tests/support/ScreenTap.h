#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"

namespace testsupport {

// Taps as a player does: at a point of the stage, through the stage's pointer input (the path a
// window's mouse takes: hit test, capture, target, bubble), never by dispatching on the object.
//
// Where to tap an object: the first point of its shown area (its centre first, then a grid
// over it) where the stage's hit test reaches the object or something inside it. When no such
// point exists the tap is not made and the result says what a tap at its centre reaches
// instead (a cover on top, or a container keeping its children's taps).
class ScreenTap {
 public:
  struct Result {
    bool tapped = false;
    platform::Point at;  // stage space
    std::string why;     // when not tapped

    explicit operator bool() const { return tapped; }
  };

  // The point a tap reaches the object at, or why there is none.
  static Result find(platform::Stage& stage, const platform::DisplayObject& object);
  // Presses and releases the pointer there.
  static Result tap(platform::Stage& stage, const platform::DisplayObject& object);
  // Presses and releases the pointer at a point of the stage.
  static void tapAt(platform::Stage& stage, const platform::Point& at);
  // Presses at `from`, moves to `to` in `steps` even steps (running `between` before each, as
  // frames pass under a finger) and releases there.
  static void swipe(platform::Stage& stage, const platform::Point& from, const platform::Point& to,
                    int steps, const std::function<void()>& between = {});

 private:
  static bool reaches(platform::Stage& stage, const platform::Point& at,
                      const platform::DisplayObject& object);
};

}  // namespace testsupport
