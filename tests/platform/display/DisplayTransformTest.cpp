/*
 * Checks the geometry of display objects against positions, sizes and hits worked out by hand. The
 * tests build small trees of sprites and shapes, set position, rotation, scale, scroll rectangle
 * or mask, and compare the mapped points, bounds and hit results. No stage is made, so the space
 * around the topmost sprite is what counts as global here. Setters within a test pile up on the
 * same objects, so an expectation depends on the lines above it.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace platform;

namespace {

// The cosine of 90 degrees is not exactly zero in floating point, so rotated results need a little
// slack.
constexpr double kEps = 1e-9;

void expectPoint(const Point& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

// Drawn from the origin and without a stroke, so the local bounds are (0, 0, w, h) and anything
// else a test measures comes from the transform.
SpritePtr box(double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

}  // namespace

TEST(DisplayTransform, NestedRotationScaleAndNegativeScaleMapPointsBothWays) {
  auto outer = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  outer->addChild(inner);
  outer->setX(100);
  outer->setY(50);
  outer->setRotation(90);  // x axis points down
  inner->setX(10);
  inner->setScaleX(-2);  // mirrored and doubled
  inner->setScaleY(3);

  // inner (1, 1) -> outer (10 - 2, 3) = (8, 3) -> rotated 90 degrees: (-3, 8) -> + (100, 50).
  expectPoint(inner->localToGlobal({1, 1}), 97, 58);
  expectPoint(inner->globalToLocal({97, 58}), 1, 1);
  // Goes from inner to outer by way of global space: -4 * -2 = 8 plus the offset 10 gives 18, and
  // 7 * 3 = 21.
  expectPoint(outer->globalToLocal(inner->localToGlobal({-4, 7})), 10 + 8, 21);
}

TEST(DisplayTransform, BoundsFollowRotationNegativeScaleAndTargetSpace) {
  auto parent = std::make_shared<Sprite>();
  auto child = box(40, 20);
  parent->addChild(child);
  child->setX(100);
  child->setY(10);
  expectRect(child->getBounds(parent.get()), 100, 10, 40, 20);
  // The parent draws nothing itself, so its bounds are those of its child.
  expectRect(parent->getBounds(parent.get()), 100, 10, 40, 20);

  child->setScaleX(-1);
  // The box mirrors about its own origin at x = 100 and now runs from 60 to 100; the width stays
  // positive.
  expectRect(child->getBounds(parent.get()), 60, 10, 40, 20);
  EXPECT_NEAR(child->width(), 40, kEps);

  child->setScaleX(1);
  child->setRotation(90);
  // The side 20 high now lies left of x = 100, from 80, and the side 40 wide runs down from y =
  // 10.
  expectRect(child->getBounds(parent.get()), 80, 10, 20, 40);
  EXPECT_NEAR(child->width(), 20, kEps);
  EXPECT_NEAR(child->height(), 40, kEps);

  // In the child's own space the bounds are untransformed.
  expectRect(child->getBounds(child.get()), 0, 0, 40, 20);
  // Bounds of the parent seen from a rotated and scaled grandparent's child.
  parent->setScaleY(0.5);
  expectRect(child->getBounds(nullptr), 80, 5, 20, 20);
}

TEST(DisplayTransform, WidthAndHeightSetTheScaleFromTheBounds) {
  auto s = box(50, 20);
  s->setWidth(100);
  EXPECT_NEAR(s->scaleX(), 2, kEps);
  EXPECT_NEAR(s->width(), 100, kEps);
  s->setScaleY(-1);
  // The setter keeps the sign of the scale: 40 / 20 gives 2 in size, and the mirrored -1 becomes
  // -2.
  s->setHeight(40);
  EXPECT_NEAR(s->scaleY(), -2, kEps);
  EXPECT_NEAR(s->height(), 40, kEps);
  auto empty = std::make_shared<Sprite>();
  empty->setWidth(30);  // nothing to scale
  EXPECT_EQ(empty->scaleX(), 1);
}

TEST(DisplayTransform, TransformMatrixRoundTripsWithSkewAndMirroring) {
  auto s = std::make_shared<Sprite>();
  s->setX(5);
  s->setRotation(30);
  s->setScaleX(2);
  Matrix m = s->transformMatrix();
  auto t = std::make_shared<Sprite>();
  t->setTransformMatrix(m);
  EXPECT_NEAR(t->rotation(), 30, 1e-9);
  EXPECT_NEAR(t->scaleX(), 2, 1e-9);
  EXPECT_NEAR(t->scaleY(), 1, 1e-9);
  EXPECT_NEAR(t->x(), 5, 1e-9);

  Matrix skew{1, 0, 0.5, 1, 0, 0};
  t->setTransformMatrix(skew);
  Matrix back = t->transformMatrix();
  EXPECT_NEAR(back.a, 1, 1e-9);
  EXPECT_NEAR(back.b, 0, 1e-9);
  EXPECT_NEAR(back.c, 0.5, 1e-9);
  EXPECT_NEAR(back.d, 1, 1e-9);

  Matrix mirror{-1, 0, 0, 1, 0, 0};
  t->setTransformMatrix(mirror);
  Matrix m2 = t->transformMatrix();
  // The matrix is compared, not rotation and scale, because a mirrored matrix splits in more than
  // one way: scaleX -1, or a rotation of 180 with scaleY -1.
  EXPECT_NEAR(m2.a, -1, 1e-9);
  EXPECT_NEAR(m2.d, 1, 1e-9);
  EXPECT_NEAR(std::abs(m2.b) + std::abs(m2.c), 0, 1e-9);
}

TEST(DisplayTransform, ScrollRectShiftsCutsAndMeasures) {
  auto parent = std::make_shared<Sprite>();
  auto view = box(200, 200);
  parent->addChild(view);
  view->setX(10);
  view->setScrollRect(Rectangle{50, 60, 30, 40});
  expectRect(view->getBounds(parent.get()), 10, 0 + 0, 30, 40);
  // The content point (50, 60) appears at the view's origin.
  expectPoint(view->localToGlobal({50, 60}), 10, 0);
  // Global (15, 5) is 5 into the view and lands on content point (55, 65). At x = 45 the point is
  // 35 in, past the cut's width of 30.
  EXPECT_TRUE(view->hitTestPoint(15, 5, true));
  EXPECT_FALSE(view->hitTestPoint(45, 5, true));  // inside the content, outside the cut
}

TEST(DisplayTransform, MaskCutsBoundsAndShapeHits) {
  auto parent = std::make_shared<Sprite>();
  auto content = box(100, 100);
  auto mask = box(20, 30);
  mask->setX(10);
  parent->addChild(content);
  parent->addChild(mask);
  content->setMask(mask);
  // The bounds are the overlap of both boxes in the parent's space, so the mask's own x of 10
  // counts.
  expectRect(content->getBounds(parent.get()), 10, 0, 20, 30);
  EXPECT_TRUE(content->hitTestPoint(15, 15, true));
  EXPECT_FALSE(content->hitTestPoint(50, 50, true));
  EXPECT_TRUE(mask->isMask());
  content->setMask(nullptr);
  EXPECT_FALSE(mask->isMask());
}

TEST(DisplayTransform, NamedPropertiesReadAndWriteTheDisplayFields) {
  auto s = box(10, 10);
  struct Case {
    const char* name;
    double value;
  };
  for (const Case& c : {Case{"x", 3}, Case{"y", -4}, Case{"alpha", 0.25}, Case{"scaleX", 2},
                        Case{"scaleY", 0.5}, Case{"rotation", 45}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(s->hasProperty(c.name));
    EXPECT_TRUE(s->setProperty(c.name, c.value));
    EXPECT_NEAR(s->getProperty(c.name).toNumber(), c.value, 1e-9);
  }
  // The loop leaves the rotation at 45. It must go first, because width and height measure the
  // turned box; unturned, a height of 15 over 10 gives scaleY 1.5.
  s->setRotation(0);
  EXPECT_TRUE(s->setProperty("width", 40));
  EXPECT_NEAR(s->getProperty("width").toNumber(), 40, 1e-9);
  EXPECT_TRUE(s->setProperty("height", 15));
  EXPECT_NEAR(s->scaleY(), 1.5, 1e-9);
  EXPECT_FALSE(s->setProperty("nothing", 1));
  EXPECT_TRUE(s->getProperty("nothing").isNull());
  // Whole turns are taken off: 540 - 360 = 180.
  s->setRotation(540);
  EXPECT_NEAR(s->rotation(), 180, 1e-9);
}

TEST(DisplayTransform, FiltersAreCopiesAndTheListIsWrittenWhole) {
  struct Tag : BitmapFilter {
    int n;
    explicit Tag(int v) : n(v) {}
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<Tag>(n); }
    bool equals(const BitmapFilter& o) const override {
      // Casting the address yields null for another kind of filter, so the two compare as unequal
      // and nothing is thrown.
      auto* t = dynamic_cast<const Tag*>(&o);
      return t && t->n == n;
    }
    void apply(BitmapData&) const override {}
  };
  auto s = std::make_shared<Sprite>();
  auto f = std::make_shared<Tag>(1);
  s->setFilters({f});
  f->n = 2;  // the object kept its own copy
  auto got = s->filters();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0]->equals(Tag(1)));
  static_cast<Tag&>(*got[0]).n = 3;
  EXPECT_TRUE(s->filters()[0]->equals(Tag(1)));
  // got still holds its copy, so the addresses cannot match merely because freed memory was used
  // again.
  EXPECT_NE(got[0], s->filters()[0]);
}

TEST(DisplayTransform, GraphicsBoundsWithAndWithoutStrokes) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(4, 0);
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawRect(10, 10, 20, 20);
  s->graphics().endFill();
  expectRect(s->getRect(s.get()), 10, 10, 20, 20);
  // Half of the stroke's 4 lies outside the outline: the edge moves from 10 to 8 and the size
  // grows from 20 to 24. getRect leaves the stroke out.
  expectRect(s->getBounds(s.get()), 8, 8, 24, 24);
  s->graphics().clear();
  EXPECT_TRUE(s->getBounds(s.get()).isEmpty());
}

TEST(DisplayTransform, EvenOddFillsLeaveHolesAndCirclesHitRound) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0);
  s->graphics().drawRect(0, 0, 100, 100);
  s->graphics().drawRect(25, 25, 50, 50);
  s->graphics().endFill();
  s->graphics().beginFill(0);
  s->graphics().drawCircle(300, 300, 50);
  s->graphics().endFill();
  EXPECT_TRUE(s->hitTestPoint(10, 10, true));
  // (50, 50) lies inside both rectangles of one fill, and an even count means a hole.
  EXPECT_FALSE(s->hitTestPoint(50, 50, true));
  EXPECT_TRUE(s->hitTestPoint(50, 50, false));  // bounds only
  EXPECT_TRUE(s->hitTestPoint(300, 300, true));
  EXPECT_TRUE(s->hitTestPoint(345, 300, true));
  // 40 across and 40 down is about 56.6 from the centre, beyond the radius of 50.
  EXPECT_FALSE(s->hitTestPoint(340, 340, true));  // inside the box, outside the circle
}

TEST(DisplayTransform, CirclesSharingAFillHitOnlyWithinThemselvesEvenOnTheirCentreLine) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0);
  s->graphics().drawCircle(78, 5, 6);
  s->graphics().drawCircle(8, 5, 6);
  s->graphics().endFill();
  // The circles span 2 to 14 and 72 to 84. Height 5 runs through both centres, and the heights
  // just beside it must give the same answers; 43 lies in the gap between them.
  for (double y : {5.0, 5.01, 4.99}) {
    for (double x : {8.0, 13.5, 72.5, 78.0}) EXPECT_TRUE(s->hitTestPoint(x, y, true)) << x << y;
    for (double x : {15.0, 43.0, 71.0, 85.0}) EXPECT_FALSE(s->hitTestPoint(x, y, true)) << x << y;
  }
}
