#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/BitmapData.h"

namespace velisse_test {

// The colour of cell k of a generated digit sheet (digits first, then the symbols).
inline std::uint32_t cellColour(int k) {
  return 0xFF000000u | (std::uint32_t(k * 16 + 15) << 16) | 0x00AA00u;
}

// A sheet of `cells` cells of w x h laid out row by row in a picture `width` px wide, each cell
// filled with its own colour (a column starting inside the sheet is used even when it sticks
// out, so it is filled as far as the sheet goes).
inline std::shared_ptr<platform::BitmapData> digitSheet(int width, int w, int h, int cells) {
  int column = 0, row = 0;
  std::vector<std::pair<int, int>> at;
  for (int k = 0; k < cells; ++k) {
    at.push_back({column, row});
    if ((column + 1) * w < width) {
      ++column;
    } else {
      column = 0;
      ++row;
    }
  }
  auto sheet = std::make_shared<platform::BitmapData>(width, (at.back().second + 1) * h, true, 0);
  for (int k = 0; k < cells; ++k)
    sheet->fillRect(platform::Rectangle{double(at[k].first * w), double(at[k].second * h),
                                        double(w), double(h)},
                    cellColour(k));
  return sheet;
}

}  // namespace velisse_test
