/*
 * Checks a grid that sets chips in two columns, first as plain arithmetic through placeOf, then
 * with real chips on a stage. Chips given early are held back until the grid joins the stage,
 * where they are built and placed by their measured widths. Setting a new list replaces the old
 * chips.
 */
#include "cc/vyx/velisse/item/kit/ChipGridItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"

using namespace cc::vyx::velisse::item;

namespace {

class ChipGrid : public velisse_test::KitTest {};

}  // namespace

TEST_F(ChipGrid, TwoColumnsRowsSixtyApartAndALastChipAloneInTheMiddle) {
  struct Case {
    std::size_t i, n;
    double x, y;
  };
  // A grid 500 wide, chips 100 wide: columns centred on 125 and 375, the middle on 250.
  for (const auto& c : {Case{0, 1, 200, 0}, Case{0, 2, 75, 0}, Case{1, 2, 325, 0},
                        Case{2, 3, 200, 60}, Case{3, 4, 325, 60}, Case{4, 5, 200, 120}}) {
    // x is the column's centre less half the chip: 125 - 50 = 75, 375 - 50 = 325, and 250 - 50 =
    // 200 for an odd last chip. y is 60 for each full pair before it.
    auto at = ChipGridItem::placeOf(c.i, c.n, 500, 100);
    EXPECT_EQ(at.x, c.x) << c.i << " of " << c.n;
    EXPECT_EQ(at.y, c.y) << c.i << " of " << c.n;
  }
}

TEST_F(ChipGrid, ChipsAreLaidOutByTheirOwnWidthOnceBuilt) {
  auto grid = std::make_shared<ChipGridItem>(500);
  std::vector<ItemPtr> chips;
  // Texts of different lengths, so that the chips can differ in width.
  for (const char* value : {"-10", "-2000", "-3"}) {
    auto chip = std::make_shared<IconItem>();
    chip->setValue(value);
    chips.push_back(chip);
  }
  chips.push_back(nullptr);
  grid->setChips(chips);
  EXPECT_EQ(grid->chips().size(), 3u) << "null entries are left out";
  EXPECT_EQ(grid->rows(), 2u);
  // Three chips need two rows of 60, known before any chip is built.
  EXPECT_EQ(grid->height(), 120);
  EXPECT_EQ(grid->numChildren(), 0) << "kept until the grid is on the stage";

  stage->addChild(grid);
  ASSERT_EQ(grid->numChildren(), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& chip = grid->chips()[i];
    EXPECT_GT(chip->width(), 60) << "built: its text counts";
    auto at = ChipGridItem::placeOf(i, 3, 500, chip->width());
    EXPECT_EQ(chip->x(), at.x);
    EXPECT_EQ(chip->y(), at.y);
  }
  // Halves are cut down to whole pixels.
  EXPECT_EQ(grid->chips()[2]->x(), std::floor((500 - grid->chips()[2]->width()) / 2));

  // New chips replace the old, which end.
  auto old = grid->chips()[0];
  grid->setChips({std::make_shared<IconItem>()});
  EXPECT_EQ(grid->numChildren(), 1);
  EXPECT_FALSE(old->parent());
  EXPECT_EQ(grid->height(), 60);
}
