/*
 * Runs number items over small generated digit sheets and samples pixels of the bitmap they
 * compose. A value is mapped character by character to cells of the sheet, and the cut becomes
 * possible only once the sheet has loaded, so the tests run frames until then before they look at
 * pixels. Widths are checked apart from the drawing, because they follow from the value alone.
 */
#include "cc/vyx/velisse/item/kit/NumberItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/item/kit/LvItem.h"
#include "cc/vyx/velisse/item/kit/NumPicItem.h"
#include "cc/vyx/velisse/support/DigitSheets.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/utils/Assets.h"

using namespace cc::vyx::velisse::item;
using velisse_test::cellColour;
using velisse_test::digitSheet;

namespace {

// The signs follow the ten digits in cell order, so "+" is cell 10 and "%" is cell 14; reordering
// the list changes the colours expected below.
const std::vector<std::string> kFive{"+", "-", "/", "x", "%"};

class DigitNumbers : public velisse_test::KitTest {
 protected:
  // Gives null while nothing has been composed, which lets a test assert that nothing is drawn.
  platform::BitmapDataPtr composed(const NumberItem& n) {
    auto bitmap = n.picture() ? n.picture()->bitmap() : nullptr;
    return bitmap ? bitmap->bitmapData() : nullptr;
  }
  bool cutSoon(const NumberItem& n) {
    return until([&] { return n.cut(); });
  }
};

}  // namespace

TEST_F(DigitNumbers, SheetsAreCutRowByRowAndAColumnStartingInsideIsUsed) {
  struct Case {
    int sheetWidth;
    int plusX, plusY;  // where "+" lies on the sheet
  };
  // At 200 wide ten columns fit and cell 10 wraps to the second row. At 210 the eleventh column
  // starts at 200, inside the sheet, so cell 10 stays in the first row and cell 14 is the fourth
  // of the second row.
  for (Case c : {Case{200, 0, 25}, Case{300, 200, 0}, Case{210, 200, 0}}) {
    writePicture("ui/item/num.png", *digitSheet(c.sheetWidth, 20, 25, 15));
    auto number = std::make_shared<NumberItem>("num", 20, 25, kFive);
    number->setValue("9+%");  // before the sheet arrives
    EXPECT_EQ(number->width(), 60);
    stage->addChild(number);
    ASSERT_TRUE(cutSoon(*number)) << c.sheetWidth;
    auto picture = composed(*number);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 60);
    EXPECT_EQ(picture->height(), 25);
    EXPECT_EQ(picture->getPixel32(5, 5), cellColour(9));
    EXPECT_EQ(picture->getPixel32(25, 5), cellColour(10)) << c.sheetWidth;
    EXPECT_EQ(picture->getPixel32(45, 5), cellColour(14)) << c.sheetWidth;
    // "+" is drawn at 20 to 39, but only 10 of its columns exist on this sheet, so x = 35 would
    // read sheet column 215.
    if (c.sheetWidth == 210) {
      EXPECT_EQ(picture->getPixel32(35, 5), 0u);  // past the sheet
    }
    number->remove();
    // The next case writes a different sheet under the same path, so the loaded one has to go
    // first.
    cc::vyx::velisse::utils::Assets::disposeAssetData();
  }
}

TEST_F(DigitNumbers, SpacesAndUnknownCharactersDrawBlankCellsAndEqualValuesComposeNothing) {
  writePicture("ui/item/num1.png", *digitSheet(200, 20, 25, 15));
  auto number = std::make_shared<NumberItem>("num1", 20, 25, kFive);
  stage->addChild(number);
  number->setValue("1 2");
  ASSERT_TRUE(cutSoon(*number));
  auto first = composed(*number);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 60);
  EXPECT_EQ(first->getPixel32(5, 5), cellColour(1));
  EXPECT_EQ(first->getPixel32(25, 5), 0u);
  EXPECT_EQ(first->getPixel32(45, 5), cellColour(2));
  int compositions = number->compositions();
  number->setValue("1 2");
  EXPECT_EQ(number->compositions(), compositions);
  EXPECT_EQ(composed(*number), first);
  // The second character takes several bytes in UTF-8 but counts as one cell: 2 * 20 = 40.
  number->setValue("3万");  // no cell for it on this sheet: blank, and counted in the width
  EXPECT_EQ(number->width(), 40);
  EXPECT_EQ(composed(*number)->getPixel32(25, 5), 0u);
  EXPECT_EQ(composed(*number)->getPixel32(5, 5), cellColour(3));
}

TEST_F(DigitNumbers, AMissingSheetDrawsNothingButKeepsTheWidth) {
  auto number = std::make_shared<NumberItem>("num3", 20, 25, kFive);
  stage->addChild(number);
  number->setValue("123");
  testsupport::runFramesFor(50);
  EXPECT_FALSE(number->cut());
  EXPECT_FALSE(composed(*number));
  EXPECT_EQ(number->width(), 60);
}

TEST_F(DigitNumbers, SmallWrappersReportOneCellLessThanTheyDraw) {
  // 176 / 16 gives eleven columns: the ten digits and the level mark as cell 10.
  writePicture("ui/item/num0.png", *digitSheet(176, 16, 20, 11));
  auto level = std::make_shared<LvItem>();
  level->setValue("12");
  auto count = std::make_shared<NumPicItem>();
  count->setValue("7");
  stage->addChild(level);
  stage->addChild(count);
  // The level draws three cells, the mark and two digits, 48 pixels, and reports 32; the single
  // digit draws 16 and reports 0.
  EXPECT_EQ(level->width(), 32);
  EXPECT_EQ(count->width(), 0);
  ASSERT_TRUE(cutSoon(*level->number()) && cutSoon(*count->number()));
  auto drawn = composed(*level->number());
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width(), 48);
  EXPECT_EQ(drawn->getPixel32(3, 3), cellColour(10));  // the level mark first
  EXPECT_EQ(drawn->getPixel32(19, 3), cellColour(1));
  EXPECT_EQ(composed(*count->number())->width(), 16);
}
