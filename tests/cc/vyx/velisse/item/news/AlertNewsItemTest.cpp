#include "cc/vyx/velisse/item/news/AlertNews3Item.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/support/PictureFolders.h"
#include "support/TestServer.h"
#include "vorn/data/ArrayList.h"

namespace {

using cc::vyx::velisse::item::AlertNews3Item;

// The picture-only news drawn in memory: a dark picture at (40, 100).
class AlertNewsItemTest : public velisse_test::PictureFoldersTest {
 protected:
  void SetUp() override {
    drawing = true;
    PictureFoldersTest::SetUp();
    writePicture("ui/map/dark.jpg", 550, 368, 0xFF000080);
  }
  std::uint32_t at(int x, int y) { return frame->getPixel32(40 + x, 100 + y) & 0xFFFFFF; }
  static int red(std::uint32_t rgb) { return int(rgb >> 16); }

  platform::BitmapDataPtr frame;
};

TEST_F(AlertNewsItemTest, PictureIsCutToRoundCornersAndGlowsWhiteInsideItsEdge) {
  auto row = std::make_shared<vorn::data::ArrayList>();
  row->add("type", platform::Value("3"));
  row->add("pic1", platform::Value("dark"));
  auto news = std::make_shared<AlertNews3Item>(row);
  news->setX(40);
  news->setY(100);
  stage->addChild(news);
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return news->picture()->bitmap() != nullptr; }));
  frame = stage->captureFrame();
  // The middle shows the picture as it is; the glow whitens towards the edge, inside only.
  EXPECT_EQ(at(275, 184), 0x000080u);
  EXPECT_GT(red(at(2, 184)), 128);
  EXPECT_GT(red(at(275, 2)), 128);
  EXPECT_GT(red(at(2, 184)), red(at(20, 184)));
  EXPECT_EQ(at(-3, 184), 0u) << "nothing outside the edge";
  // The rounded corner is cut away.
  EXPECT_EQ(at(1, 1), 0u);
  news->dispose();
}

}  // namespace
