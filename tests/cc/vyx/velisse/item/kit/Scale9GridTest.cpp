/*
 * Cuts a picture into up to nine pieces around a centre rectangle and checks where they lie and
 * how they scale when the grid is resized. Pixels come either directly, so that the cut is there
 * after construction, or from an asset entry, where the cut waits for loading and ends in a
 * "complete" or "ioError" event. Most checks read the pieces' geometry; the last test compares a
 * captured stage frame pixel by pixel.
 */
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/PictureFolders.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "support/TestServer.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::Scale9Grid;
using cc::vyx::velisse::utils::AssetFile;
using platform::Rectangle;

namespace {

constexpr std::uint32_t TL = 0xFFFF0000, TR = 0xFF00FF00, BL = 0xFF0000FF, BR = 0xFFFFFF00;
constexpr std::uint32_t EDGE = 0xFF00FFFF, CENTRE = 0xFF808080;

// 100 x 100: 20 px corners of four colours, edges of one colour, a grey centre.
platform::BitmapDataPtr framePicture() {
  // The picture starts out wholly in the edge colour, so whatever the centre and corner fills
  // leave uncovered forms the four edges.
  auto p = std::make_shared<platform::BitmapData>(100, 100, true, EDGE);
  p->fillRect({20, 20, 60, 60}, CENTRE);
  p->fillRect({0, 0, 20, 20}, TL);
  p->fillRect({80, 0, 20, 20}, TR);
  p->fillRect({0, 80, 20, 20}, BL);
  p->fillRect({80, 80, 20, 20}, BR);
  return p;
}

// The listener captures this object's address, so the object must not be copied or moved while
// events can still arrive.
struct Completes {
  int count = 0;
  platform::Listener listener = platform::makeListener([this](platform::Event&) { ++count; });
};

class Scale9GridTest : public velisse_test::PictureFoldersTest {};

class Scale9GridDrawTest : public velisse_test::PictureFoldersTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp().
  Scale9GridDrawTest() { drawing = true; }
};

}  // namespace

TEST_F(Scale9GridTest, CutsNinePiecesAtTheirPlaces) {
  auto picture = std::make_shared<platform::BitmapData>(100, 80, true, 0xFF000000);
  // The columns are 20, 50 and 30 wide and the rows 10, 40 and 30 high. The minimum size is the
  // outer ones together: 20 + 30 = 50 by 10 + 30 = 40.
  Scale9Grid grid(picture, Rectangle{20, 10, 50, 40});
  ASSERT_TRUE(grid.cut());
  EXPECT_EQ(grid.minWidth(), 50);
  EXPECT_EQ(grid.minHeight(), 40);
  EXPECT_EQ(grid.width(), 100);
  EXPECT_EQ(grid.height(), 80);
  // Pieces are numbered row by row, so 0, 2, 6 and 8 are the corners and 4 is the centre.
  const Rectangle places[9] = {{0, 0, 20, 10},  {20, 0, 50, 10},  {70, 0, 30, 10},
                               {0, 10, 20, 40}, {20, 10, 50, 40}, {70, 10, 30, 40},
                               {0, 50, 20, 30}, {20, 50, 50, 30}, {70, 50, 30, 30}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const auto& piece = grid.pieces()[i];
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->x(), places[i].x);
    EXPECT_EQ(piece->y(), places[i].y);
    EXPECT_EQ(piece->bitmapData()->width(), places[i].width);
    EXPECT_EQ(piece->bitmapData()->height(), places[i].height);
  }
}

TEST_F(Scale9GridTest, StretchesEdgesAndCentreAndNeverGoesBelowItsCorners) {
  Scale9Grid grid(framePicture(), Rectangle{20, 20, 60, 60});
  grid.setWidth(500);
  grid.setHeight(300);
  EXPECT_EQ(grid.width(), 500);
  EXPECT_EQ(grid.height(), 300);
  const auto& p = grid.pieces();
  // The right column keeps its 20 pixels and moves to 500 - 20; the bottom row likewise to 300 -
  // 20.
  EXPECT_EQ(p[2]->x(), 480);
  EXPECT_EQ(p[8]->y(), 280);
  for (int corner : {0, 2, 6, 8}) {
    EXPECT_EQ(p[corner]->scaleX(), 1);
    EXPECT_EQ(p[corner]->scaleY(), 1);
  }
  // The centre takes what the corners leave, 500 - 40 = 460 pixels, from a source 60 wide.
  EXPECT_DOUBLE_EQ(p[4]->scaleX(), 460.0 / 60);
  EXPECT_DOUBLE_EQ(p[4]->scaleY(), 260.0 / 60);

  // Below the two corner columns (40) or rows: ignored; the corners' own size is allowed.
  grid.setWidth(39);
  grid.setHeight(-5);
  EXPECT_EQ(grid.width(), 500);
  EXPECT_EQ(grid.height(), 300);
  grid.setWidth(40);
  EXPECT_EQ(grid.width(), 40);
  // Resizing only moves and scales the existing pieces; the pixels are not cut again.
  EXPECT_EQ(grid.cuts(), 1);
}

TEST_F(Scale9GridTest, ASizeSetBeforeThePixelsIsAppliedWhenTheyAreCut) {
  writePicture("ui/item/frame.png", *framePicture());
  auto entry = AssetFile(Common::getPath("ui/item/frame.png"), true);
  auto grid = std::make_shared<Scale9Grid>(entry, Rectangle{20, 20, 60, 60});
  Completes done;
  grid->addEventListener("complete", done.listener);
  grid->setWidth(500);
  grid->setHeight(300);
  EXPECT_FALSE(grid->cut());
  // Until the cut the grid reports no size, although the wanted 500 x 300 is remembered.
  EXPECT_EQ(grid->width(), 0);
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return done.count > 0; }));
  EXPECT_EQ(grid->width(), 500);
  EXPECT_EQ(grid->height(), 300);
  // The grid holds one use of the entry after loading and must give it back on removal.
  EXPECT_EQ(entry->useCount(), 1);
  grid->remove();
  EXPECT_EQ(entry->useCount(), 0);
  EXPECT_EQ(done.count, 1);

  // A wanted size below the corners is never applied, also at the cut.
  writePicture("ui/item/frame2.png", *framePicture());
  auto small = std::make_shared<Scale9Grid>(AssetFile(Common::getPath("ui/item/frame2.png")),
                                            Rectangle{20, 20, 60, 60});
  Completes smallDone;
  small->addEventListener("complete", smallDone.listener);
  // 30 is less than the 40 pixels of the two corner columns, so the picture's own width of 100
  // stays.
  small->setWidth(30);
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return smallDone.count > 0; }));
  EXPECT_EQ(small->width(), 100);
}

TEST_F(Scale9GridTest, CentreRectangleIsOptionalAndCutToThePicture) {
  // Without a rectangle the whole picture is a single stretchable piece and no corner limits the
  // size.
  Scale9Grid whole(pixels(30, 20, 0xFF000000));
  EXPECT_EQ(whole.minWidth(), 0);
  int pieces = 0;
  for (const auto& piece : whole.pieces()) pieces += piece != nullptr;
  EXPECT_EQ(pieces, 1);
  whole.setWidth(90);
  EXPECT_EQ(whole.width(), 90);

  // From (90, 70) only 10 x 10 pixels of the rectangle lie on the picture. Nothing remains to its
  // right or below, so those pieces are null and the minimum width is the left column's 90 alone.
  Scale9Grid past(pixels(100, 80, 0xFF000000), Rectangle{90, 70, 100, 100});
  EXPECT_EQ(past.minWidth(), 90);
  EXPECT_EQ(past.minHeight(), 70);
  EXPECT_EQ(past.pieces()[2], nullptr);
  EXPECT_EQ(past.pieces()[8], nullptr);
  ASSERT_NE(past.pieces()[4], nullptr);
  EXPECT_EQ(past.pieces()[4]->bitmapData()->width(), 10);
  EXPECT_EQ(past.width(), 100);
}

TEST_F(Scale9GridTest, UndecodableBytesGiveIoError) {
  putApplication("assets/ui/item/bad.png", "BM not a png at all");
  auto grid = std::make_shared<Scale9Grid>(AssetFile(Common::getPath("ui/item/bad.png")),
                                           Rectangle{1, 1, 1, 1});
  int errors = 0;
  grid->addEventListener("ioError",
                         platform::makeListener([&errors](platform::Event&) { ++errors; }));
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return errors > 0; }));
  EXPECT_FALSE(grid->cut());
  // With no pixels to cut, a wanted size has no effect on the reported one.
  grid->setWidth(50);
  EXPECT_EQ(grid->width(), 0);
}

TEST_F(Scale9GridDrawTest, CornersKeepTheirPixelsWhileEdgesStretch) {
  auto grid = std::make_shared<Scale9Grid>(framePicture(), Rectangle{20, 20, 60, 60});
  grid->setWidth(300);
  grid->setHeight(200);
  grid->setX(10);
  grid->setY(10);
  stage->addChild(grid);
  auto frame = stage->captureFrame();
  // Probes are in the grid's own coordinates; the 10 is its offset on the stage.
  auto at = [&](int x, int y) { return frame->getPixel32(x + 10, y + 10); };
  struct Probe {
    int x, y;
    std::uint32_t argb;
  };
  // At 300 x 200 the right column starts at x = 280 and the bottom row at y = 180. The probes sit
  // on both sides of these borders, so a corner stretched by even one pixel shows up.
  const Probe probes[] = {
      {0, 0, TL},     {19, 19, TL},    {20, 19, EDGE},     {280, 0, TR},
      {299, 19, TR},  {279, 10, EDGE}, {0, 180, BL},       {19, 199, BL},
      {280, 180, BR}, {299, 199, BR},  {279, 179, CENTRE}, {150, 100, CENTRE},
      {150, 5, EDGE}, {5, 100, EDGE},  {295, 100, EDGE},   {150, 195, EDGE},
  };
  for (const auto& p : probes) EXPECT_EQ(at(p.x, p.y), p.argb) << p.x << "," << p.y;
  // The first column and row past the grid must show the black background, not stretched edge
  // pixels.
  EXPECT_EQ(at(300, 100), 0xFF000000u);
  EXPECT_EQ(at(100, 200), 0xFF000000u);
}
