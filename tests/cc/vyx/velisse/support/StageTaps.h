#pragma once

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"

namespace velisse_test {

// A finger's press and release at one stage point, through the stage's pointer input: the hit
// test, capture and bubble a window's mouse goes through.
inline void tapStage(platform::Stage& stage, double x, double y) {
  stage.injectMouseDown(x, y);
  stage.injectMouseUp(x, y);
}

// The stage point at the middle of an object's bounds.
inline platform::Point middleOf(const platform::DisplayObject& o) {
  auto r = o.getBounds(nullptr);
  return {std::floor(r.x + r.width / 2), std::floor(r.y + r.height / 2)};
}

// A tap at the middle of an object, as a finger would give it.
inline void tapMiddle(platform::Stage& stage, const platform::DisplayObject& o) {
  auto p = middleOf(o);
  tapStage(stage, p.x, p.y);
}

}  // namespace velisse_test
