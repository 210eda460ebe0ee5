#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Shape.h"

namespace velisse_test {

// A filled rectangle at the origin: something to tap or to draw.
inline std::shared_ptr<platform::Shape> box(double w, double h, std::uint32_t rgb = 0x336699) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(rgb);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

}  // namespace velisse_test
