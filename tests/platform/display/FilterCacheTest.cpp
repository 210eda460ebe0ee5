#include <gtest/gtest.h>

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Counts how often it filters; it leaves the picture as it is.
class CountingFilter : public BitmapFilter {
 public:
  explicit CountingFilter(std::shared_ptr<int> applies) : applies_(std::move(applies)) {}
  std::shared_ptr<BitmapFilter> clone() const override {
    return std::make_shared<CountingFilter>(applies_);
  }
  bool equals(const BitmapFilter& other) const override {
    auto* o = dynamic_cast<const CountingFilter*>(&other);
    return o && o->applies_ == applies_;
  }
  FilterPadding padding() const override { return {4, 4, 4, 4}; }
  void apply(BitmapData&) const override { ++*applies_; }

 private:
  std::shared_ptr<int> applies_;
};

ShapePtr roundedBox(double w, double h, std::uint32_t rgb) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb);
  s->graphics().drawRoundRect(0, 0, w, h, 16, 16);
  s->graphics().endFill();
  return s;
}

class FilterCacheTest : public ::testing::TestWithParam<StageOptions::Backend> {
 protected:
  void SetUp() override {
    StageOptions o;
    o.backend = GetParam();
    o.headless = true;
    o.attachToLoop = false;
    o.width = 200;
    o.height = 200;
    stage = Stage::create(o);
    // A popup-like subtree: a picture cut by a shaped mask, filtered as a whole.
    popup = std::make_shared<Sprite>();
    picture = std::make_shared<Shape>();
    picture->graphics().beginFill(0x3366CC);
    picture->graphics().drawRect(0, 0, 80, 60);
    picture->graphics().endFill();
    auto corners = roundedBox(80, 60, 0xFFFFFF);
    popup->addChild(picture);
    popup->addChild(corners);
    picture->setMask(corners);
    popup->setFilters({std::make_shared<CountingFilter>(applies)});
    stage->addChild(popup);
  }

  StagePtr stage;
  std::shared_ptr<Sprite> popup;
  ShapePtr picture;
  std::shared_ptr<int> applies = std::make_shared<int>(0);
};

}  // namespace

TEST_P(FilterCacheTest, FiltersOnceWhileOnlyTheTransformChanges) {
  stage->captureFrame();
  ASSERT_EQ(*applies, 1);
  for (int i = 1; i <= 10; ++i) {
    popup->setX(10 + i);
    popup->setY(20 + i);
    popup->setScaleX(0.1 * i);
    popup->setScaleY(0.1 * i);
    popup->setRotation(36.0 * i);
    popup->setAlpha(0.1 * i);
    stage->captureFrame();
  }
  EXPECT_EQ(*applies, 1);
  // Whatever moves the filtered object, its parent included, keeps the picture too.
  auto holder = std::make_shared<Sprite>();
  stage->addChild(holder);
  holder->addChild(popup);
  holder->setRotation(45);
  stage->captureFrame();
  EXPECT_EQ(*applies, 1);
}

// A picture cut by a shaped sibling mask, in a container that turns and grows: the cut picture
// is made once, however the container's matrix rounds.
TEST_P(FilterCacheTest, MaskedPictureIsCutOnceWhileItsContainerTurnsAndGrows) {
  popup->setFilters({});
  auto cuts = std::make_shared<int>(0);
  // Filters of a masked object run each time its cut picture is made.
  picture->setFilters({std::make_shared<CountingFilter>(cuts)});
  stage->captureFrame();
  ASSERT_EQ(*cuts, 1);
  for (int i = 1; i <= 30; ++i) {
    popup->setX(100 + 3.3 * i);
    popup->setY(90 - 1.7 * i);
    popup->setScaleX(0.1 + 0.03 * i);
    popup->setScaleY(0.1 + 0.03 * i);
    popup->setRotation(3600.0 * i / 31);
    stage->captureFrame();
  }
  EXPECT_EQ(*cuts, 1);
  // Moving the mask against the picture cuts again.
  popup->getChildAt(1)->setX(5);
  stage->captureFrame();
  EXPECT_EQ(*cuts, 2);
}

TEST_P(FilterCacheTest, FiltersAgainWhenTheSubtreeChanges) {
  stage->captureFrame();
  ASSERT_EQ(*applies, 1);
  // A child's drawing, a child's placement inside the subtree, a new child, and the filters.
  picture->graphics().beginFill(0xCC3333);
  picture->graphics().drawRect(0, 0, 40, 30);
  picture->graphics().endFill();
  stage->captureFrame();
  EXPECT_EQ(*applies, 2);
  picture->setX(3);
  stage->captureFrame();
  EXPECT_EQ(*applies, 3);
  popup->addChild(roundedBox(10, 10, 0x00FF00));
  stage->captureFrame();
  EXPECT_EQ(*applies, 4);
  auto again = std::make_shared<int>(0);
  popup->setFilters({std::make_shared<CountingFilter>(again)});
  stage->captureFrame();
  EXPECT_EQ(*again, 1);
  EXPECT_EQ(*applies, 4);
}

TEST_P(FilterCacheTest, MovedPictureLooksLikeAFreshOne) {
  popup->setX(30);
  popup->setY(40);
  popup->setRotation(30);
  stage->captureFrame();
  popup->setX(60);
  popup->setY(50);
  popup->setRotation(90);
  auto reused = stage->captureFrame();
  // The same subtree built afresh at the same place.
  stage.reset();
  SetUp();
  popup->setX(60);
  popup->setY(50);
  popup->setRotation(90);
  auto fresh = stage->captureFrame();
  ASSERT_EQ(reused->width(), fresh->width());
  for (int y = 0; y < fresh->height(); y += 3)
    for (int x = 0; x < fresh->width(); x += 3)
      ASSERT_EQ(reused->getPixel(x, y), fresh->getPixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Backends, FilterCacheTest,
                         ::testing::Values(StageOptions::Backend::Software,
                                           StageOptions::Backend::OpenGL),
                         [](const auto& info) {
                           return info.param == StageOptions::Backend::OpenGL ? "OpenGL"
                                                                              : "Software";
                         });
