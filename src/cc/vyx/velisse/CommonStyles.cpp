/*
 * Supplies fixed sizes and colours for numbered text styles and greys out display objects. The
 * three font getters share one lookup, so they agree on the fallback for an unknown number.
 */
#include <iterator>

#include "cc/vyx/velisse/Common.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayObject.h"

namespace cc::vyx::velisse {

namespace {

struct Style {
  std::int32_t size;
  std::uint32_t color;
  std::uint32_t outline;
};

// The news lines' styles 1 to 6, then the one of every other number.
constexpr Style kStyles[] = {
    {16, 0x000000, 0xFFFFEE}, {18, 0xE9405F, 0x741F2F}, {20, 0xEBDD23, 0x000000},
    {24, 0x23B5EB, 0x167091}, {32, 0x9FEB23, 0x629116}, {14, 0xC723EB, 0x7B1691},
    {14, 0x000000, 0x000000},
};

const Style& style(std::int32_t value) {
  constexpr std::int32_t last = static_cast<std::int32_t>(std::size(kStyles)) - 1;
  // Style 1 sits at index 0; 0, 7 and -3 all give the last row.
  return kStyles[value >= 1 && value <= last ? value - 1 : last];
}

// Each row of five makes one output channel. The three colour rows are equal, so red, green and
// blue come out the same, and the last row passes alpha through unchanged.
constexpr platform::ColorMatrixFilter::Matrix kGrey{
    0.3, 0.6, 0.09, 0, 0, 0.3, 0.6, 0.09, 0, 0, 0.3, 0.6, 0.09, 0, 0, 0, 0, 0, 1, 0,
};

}  // namespace

std::int32_t Common::fontSize(std::int32_t value) {
  return style(value).size;
}

std::uint32_t Common::fontColor(std::int32_t value) {
  return style(value).color;
}

std::uint32_t Common::fontbColor(std::int32_t value) {
  return style(value).outline;
}

std::uint32_t Common::getColor(std::int32_t value) {
  static constexpr std::uint32_t kColors[] = {0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
  // Any number outside 0 to 3 gives white.
  return value >= 0 && value < 4 ? kColors[value] : 0xFFFFFF;
}

void Common::setColorGray(const std::shared_ptr<platform::DisplayObject>& o, bool isGray) {
  if (!o) return;
  // Either branch hands over a complete filter list, so filters set elsewhere are not kept.
  if (isGray)
    o->setFilters({std::make_shared<platform::ColorMatrixFilter>(kGrey)});
  else
    o->setFilters({});
}

}  // namespace cc::vyx::velisse
