/*
 * Checks the fixed looks Common supplies: size, colour and outline of news lines, colours of
 * states, and the grey filter for display objects. The number lookups must answer for unknown
 * numbers too, with a default. The filter test follows one sprite through grey, grey again and
 * cleared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/Common.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"

using cc::vyx::velisse::Common;

TEST(CommonStyles, NewsLineStyles) {
  // Styles 1 to 6 have their own looks; 0, 7 and -1 probe just outside and get size 14 in black.
  const struct {
    int style;
    int size;
    std::uint32_t color;
    std::uint32_t outline;
  } cases[] = {
      {1, 16, 0x000000, 0xFFFFEE}, {2, 18, 0xE9405F, 0x741F2F}, {3, 20, 0xEBDD23, 0x000000},
      {4, 24, 0x23B5EB, 0x167091}, {5, 32, 0x9FEB23, 0x629116}, {6, 14, 0xC723EB, 0x7B1691},
      {0, 14, 0x000000, 0x000000}, {7, 14, 0x000000, 0x000000}, {-1, 14, 0x000000, 0x000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Common::fontSize(c.style), c.size) << c.style;
    EXPECT_EQ(Common::fontColor(c.style), c.color) << c.style;
    EXPECT_EQ(Common::fontbColor(c.style), c.outline) << c.style;
  }
}

TEST(CommonStyles, StateColours) {
  EXPECT_EQ(Common::getColor(0), 0x00FF00u);
  EXPECT_EQ(Common::getColor(1), 0xFFFF00u);
  EXPECT_EQ(Common::getColor(2), 0xFF0000u);
  EXPECT_EQ(Common::getColor(3), 0xFF00FFu);
  EXPECT_EQ(Common::getColor(4), 0xFFFFFFu);
  EXPECT_EQ(Common::getColor(-1), 0xFFFFFFu);
}

TEST(CommonStyles, GreyReplacesEveryFilterAndClearingLeavesNone) {
  auto view = std::make_shared<platform::Sprite>();
  // Starts with a filter of another kind, so a count of one shows it was replaced, not added to.
  view->setFilters({std::make_shared<platform::BlurFilter>()});
  Common::setColorGray(view, true);
  auto filters = view->filters();
  ASSERT_EQ(filters.size(), 1u);
  auto grey = std::dynamic_pointer_cast<platform::ColorMatrixFilter>(filters[0]);
  ASSERT_TRUE(grey);
  // Four rows of five: red, green, blue, alpha and an offset. The first three rows are equal, so
  // each channel becomes 0.3 R + 0.6 G + 0.09 B, and pure white 255 turns into about 252. The last
  // row keeps alpha.
  const platform::ColorMatrixFilter::Matrix want{0.3, 0.6, 0.09, 0, 0, 0.3, 0.6, 0.09, 0, 0,
                                                 0.3, 0.6, 0.09, 0, 0, 0,   0,   0,    1, 0};
  EXPECT_EQ(grey->matrix(), want);
  Common::setColorGray(view, true);
  EXPECT_EQ(view->filters().size(), 1u);
  Common::setColorGray(view, false);
  EXPECT_TRUE(view->filters().empty());
  // A missing view must be tolerated; the test passes if this returns.
  Common::setColorGray(nullptr, true);
}
