#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {

// What a drawing call inherits from the tree above it.
struct RenderState {
  // From the object's local space to the pixels of the render target.
  Matrix matrix;
  // Every colour transform and alpha from the object up to the root, concatenated.
  ColorTransform color;
  BlendMode blendMode = BlendMode::Normal;
};

}  // namespace platform
