/*
 * Checks geometry helpers that measure a subject, convert it between coordinate spaces and then
 * place, scale or clamp it. A subject may be a rectangle, a display object or nothing, and a null
 * space means the parent when measuring an object but global space when converting. Placement and
 * fitting build on the measured rectangle, so a view's logical size or a clip decides the result
 * rather than the full drawing. Clamping and union helpers change the rectangle or point they are
 * given. The tables run one assertion body over many functions or inputs, with a trace naming the
 * failing row.
 */
#include "vorn/utils/GeomUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/ui/containers/View.h"

using platform::Point;
using platform::Rectangle;
using vorn::ui::containers::View;
using vorn::utils::GeomUtil;

namespace {

// The offset lies in the drawing and not in the position, so a shape can have bounds that start
// away from its own origin.
std::shared_ptr<platform::Shape> box(double x, double y, double w, double h) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(0);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// An explicit size makes measuring independent of the children the view receives later.
std::shared_ptr<View> sized(double w, double h) {
  auto v = std::make_shared<View>();
  v->setSize(w, h, true);
  return v;
}

class GeomUtilTest : public vorn::testing::DisplayFixture {};

}  // namespace

// Measuring and conversion -----------------------------------------------------------------------

TEST_F(GeomUtilTest, ARectangleIsCopiedAndASameSpaceConversionKeepsIt) {
  Rectangle r(1, 2, 3, 4);
  auto copy = GeomUtil::getRect(r);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, r);
  // Changing the copy leaves the source rectangle as it was.
  copy->x = 9;
  EXPECT_EQ(r.x, 1);

  auto scaled = std::make_shared<platform::Sprite>();
  scaled->setScaleX(3);
  // Two equal spaces cancel out, even when scaled. From the scaled sprite to global space x
  // becomes 1 * 3 and the width 3 * 3, while y and height keep their values.
  EXPECT_EQ(GeomUtil::localRectToContent(r, nullptr, nullptr), r);
  EXPECT_EQ(GeomUtil::localRectToContent(r, scaled.get(), scaled.get()), r);
  EXPECT_EQ(GeomUtil::localRectToContent(r, scaled.get(), nullptr), Rectangle(3, 2, 9, 4));
}

TEST_F(GeomUtilTest, NothingAndPointsCannotBeMeasured) {
  // What cannot be measured gives an empty optional, so callers have to test before dereferencing.
  // The exception is topLeft(), which answers (0, 0) even for null.
  EXPECT_FALSE(GeomUtil::getRect(nullptr));
  EXPECT_FALSE(GeomUtil::getRect(Point(1, 2)));
  EXPECT_FALSE(GeomUtil::center(nullptr));
  EXPECT_EQ(GeomUtil::topLeft(nullptr), Point(0, 0));
}

TEST_F(GeomUtilTest, DisplayObjectsAreMeasuredInTheirParentByDefault) {
  auto parent = std::make_shared<platform::Sprite>();
  parent->setX(100);
  auto empty = std::make_shared<platform::Sprite>();
  empty->setX(30);
  empty->setY(40);
  parent->addChild(empty);
  // An object with no content still has a place: its rectangle has zero size at its position.
  // Passing null explicitly equals the default, the parent's space.
  EXPECT_EQ(GeomUtil::getRect(empty), Rectangle(30, 40, 0, 0));
  EXPECT_EQ(GeomUtil::getRect(empty, nullptr), Rectangle(30, 40, 0, 0));

  auto shape = box(5, 5, 10, 10);
  parent->addChild(shape);
  EXPECT_EQ(GeomUtil::getRect(shape), Rectangle(5, 5, 10, 10));
  // In stage space the parent's x is added: 100 + 5 = 105.
  EXPECT_EQ(GeomUtil::getRect(shape, stage.get()), Rectangle(105, 5, 10, 10));

  auto clipped = box(0, 0, 100, 100);
  // The clip sets the size to 20 by 30 instead of 100 by 100. Its own corner (10, 10) does not
  // shift the result, which starts at the object's position.
  clipped->setScrollRect(Rectangle(10, 10, 20, 30));
  clipped->setX(50);
  parent->addChild(clipped);
  EXPECT_EQ(GeomUtil::getRect(clipped), Rectangle(50, 0, 20, 30));
}

TEST_F(GeomUtilTest, TheStageIsItsSizeInGlobalSpace) {
  EXPECT_EQ(GeomUtil::getRect(stage), Rectangle(0, 0, 640, 1136));
  auto moved = std::make_shared<platform::Sprite>();
  moved->setX(100);
  // Seen from a sprite at x 100, the stage begins 100 to the left.
  EXPECT_EQ(GeomUtil::getRect(stage, moved.get()), Rectangle(-100, 0, 640, 1136));
}

TEST_F(GeomUtilTest, PointConversionNeedsASpace) {
  auto a = std::make_shared<platform::Sprite>();
  a->setX(10);
  auto b = std::make_shared<platform::Sprite>();
  b->setY(20);
  // Unlike a rectangle, a point with no space on either side gives an empty result. With one side
  // null, that side is global: leaving a adds 10 to x, entering b takes 20 from y, and the last
  // case does both.
  EXPECT_FALSE(GeomUtil::localToContent(Point(1, 1), nullptr, nullptr));
  EXPECT_EQ(GeomUtil::localToContent(Point(1, 1), a.get(), nullptr), Point(11, 1));
  EXPECT_EQ(GeomUtil::localToContent(Point(1, 1), nullptr, b.get()), Point(1, -19));
  EXPECT_EQ(GeomUtil::localToContent(Point(1, 1), a.get(), b.get()), Point(11, -19));
}

TEST_F(GeomUtilTest, SmallMeasures) {
  // Half of each side is taken from the center: 10 - 2 = 8 and 10 - 3 = 7.
  EXPECT_EQ(GeomUtil::createCenterRect(Point(10, 10), 4, 6), Rectangle(8, 7, 4, 6));
  auto shape = box(5, 7, 10, 10);
  // The shape itself sits at (0, 0), so the point is where its drawing begins.
  EXPECT_EQ(GeomUtil::getRegPoint(shape), Point(5, 7));
  Point p(2, 3);
  // The point is scaled in place and returned by reference, so the caller's value changes.
  EXPECT_EQ(&GeomUtil::scalePoint(p, 2), &p);
  EXPECT_EQ(p, Point(4, 6));
  Point target;
  GeomUtil::copyPosition(Point(7, 8), target);
  EXPECT_EQ(target, Point(7, 8));
}

// Anchors ----------------------------------------------------------------------------------------

TEST_F(GeomUtilTest, LeftAndTopAnchorsUseTheAxes) {
  const Rectangle r(10, 20, 100, 50);
  struct Case {
    const char* name;
    std::optional<Point> (*anchor)(const GeomUtil::Subject&, GeomUtil::Space);
    Point expected;
  };
  // Right and bottom come from the rectangle's far edges, 10 + 100 = 110 and 20 + 50 = 70, and
  // centers from its middle, (60, 45). Left and top anchors lie on the axes: 0, not the
  // rectangle's 10 or 20.
  const Case cases[] = {
      {"center", &GeomUtil::center, {60, 45}},
      {"top", &GeomUtil::top, {60, 0}},
      {"topRight", &GeomUtil::topRight, {110, 0}},
      {"button", &GeomUtil::button, {60, 70}},
      {"buttonLeft", &GeomUtil::buttonLeft, {0, 70}},
      {"buttonRight", &GeomUtil::buttonRight, {110, 70}},
      {"left", &GeomUtil::left, {0, 45}},
      {"right", &GeomUtil::right, {110, 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = c.anchor(r, nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, c.expected);
    EXPECT_FALSE(c.anchor(nullptr, nullptr));
  }
  // This one stays out of the table because the loop demands an empty result for null.
  EXPECT_EQ(GeomUtil::topLeft(r), Point(0, 0));
}

// Placement --------------------------------------------------------------------------------------

TEST_F(GeomUtilTest, PopupPlacementsOnARootOf640By1136) {
  struct Case {
    const char* name;
    void (*place)(GeomUtil::Subject, const GeomUtil::Subject&, GeomUtil::Space);
    Point expected;
  };
  // For a 500 by 300 popup the free space is 640 - 500 = 140 across and 1136 - 300 = 836 down.
  // Near edges give 0, far edges the full space, and centering half of it: 70 and 418.
  const Case cases[] = {
      {"center", &GeomUtil::centerIn, {70, 418}},
      {"top", &GeomUtil::topIn, {70, 0}},
      {"botton", &GeomUtil::buttonIn, {70, 836}},
      {"left", &GeomUtil::leftIn, {0, 418}},
      {"right", &GeomUtil::rightIn, {140, 418}},
      {"top_left", &GeomUtil::topLeftIn, {0, 0}},
      {"top_right", &GeomUtil::topRightIn, {140, 0}},
      {"bottom_left", &GeomUtil::buttonLeftIn, {0, 836}},
      {"bottom_right", &GeomUtil::buttonRightIn, {140, 836}},
  };
  auto root = sized(640, 1136);
  stage->addChild(root);
  auto layer = std::make_shared<View>();
  root->addChild(layer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto popup = sized(500, 300);
    // This drawing overhangs the popup on every side. If placement used drawn bounds instead of
    // the logical size, the expected positions would not come out.
    popup->addChild(box(-50, -50, 900, 900));
    layer->addChild(popup);
    c.place(popup, root, nullptr);
    EXPECT_EQ(popup->position(), c.expected);
    popup->remove();
  }
}

TEST_F(GeomUtilTest, BottomPlacementWithAnOffset) {
  auto root = sized(640, 1136);
  auto popup = sized(600, 200);
  root->addChild(popup);
  // Places the popup at x (640 - 600) / 2 = 20 and y 1136 - 200 = 936; the offset is applied
  // afterwards, because a later placement would overwrite it.
  GeomUtil::buttonIn(popup, root);
  popup->setY(popup->y() - 50);
  EXPECT_EQ(popup->position(), Point(20, 886));
}

TEST_F(GeomUtilTest, ButtonInARectanglePutsTheBottomEdgeOnIt) {
  auto holder = std::make_shared<platform::Sprite>();
  auto obj = box(0, 0, 80, 100);
  holder->addChild(obj);
  // The object's bottom edge meets the rectangle's: 960 - 100 = 860. Its middle, x plus half of
  // 80, lands on 300.
  GeomUtil::buttonIn(obj, Rectangle(0, 0, 600, 960));
  EXPECT_EQ(obj->y(), 860);
  EXPECT_EQ(obj->x() + 40, 300);

  GeomUtil::buttonLeftIn(obj, Rectangle(0, 0, 600, 960));
  EXPECT_EQ(obj->x(), 0);
}

// Scaling, clamping and comparing ----------------------------------------------------------------

TEST_F(GeomUtilTest, ScaleToFitByType) {
  struct Case {
    const char* type;
    double scaleX, scaleY;
  };
  // The object needs 100 / 200 = 0.5 across and 100 / 100 = 1 down. Uniform takes the smaller
  // ratio, crop the larger one, so the content overhangs, and fill uses each on its own axis.
  const Case cases[] = {{"uniform", 0.5, 0.5}, {"crop", 1, 1}, {"fill", 0.5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto holder = std::make_shared<platform::Sprite>();
    auto obj = box(0, 0, 200, 100);
    // A starting offset shows that fitting replaces the old position instead of adding to it.
    obj->setX(33);
    holder->addChild(obj);
    GeomUtil::scaleToFit(obj, Rectangle(10, 20, 100, 100), c.type);
    EXPECT_DOUBLE_EQ(obj->scaleX(), c.scaleX);
    EXPECT_DOUBLE_EQ(obj->scaleY(), c.scaleY);
    EXPECT_DOUBLE_EQ(obj->x(), 10);
    EXPECT_DOUBLE_EQ(obj->y(), 20);
  }
  // Zero size allows no ratio, so the scale stays at 1.
  auto empty = std::make_shared<platform::Sprite>();
  GeomUtil::scaleToFit(empty, Rectangle(0, 0, 100, 100));
  EXPECT_EQ(empty->scaleX(), 1);
}

TEST_F(GeomUtilTest, ZoomScaleByCenterAndCenterAtZero) {
  auto a = box(0, 0, 100, 50);
  // Doubling 100 by 50 adds 100 and 50; moving back by half of that keeps the center in place.
  GeomUtil::zoom(a, 2);
  EXPECT_EQ(a->x(), -50);
  EXPECT_EQ(a->y(), -25);
  EXPECT_EQ(a->scaleX(), 2);

  auto b = box(0, 0, 100, 100);
  GeomUtil::scaleByCenter(b, 2);
  EXPECT_DOUBLE_EQ(b->width(), 200);
  EXPECT_DOUBLE_EQ(b->x(), -50);
  EXPECT_DOUBLE_EQ(b->y(), -50);

  auto c = box(0, 0, 40, 20);
  c->setX(5);
  c->setY(5);
  // The old position (5, 5) has no influence: the result is minus half the size.
  GeomUtil::centerAtZero(c);
  EXPECT_EQ(c->x(), -20);
  EXPECT_EQ(c->y(), -10);
}

TEST_F(GeomUtilTest, ForceRectInside) {
  Rectangle container(0, 0, 100, 100);
  // Wider than the container, it cannot fit. It is aligned to the left edge and keeps its width of
  // 150; the result tells that it was moved.
  Rectangle wide(-20, 10, 150, 20);
  EXPECT_TRUE(GeomUtil::forceRectInside(wide, container));
  EXPECT_EQ(wide, Rectangle(0, 10, 150, 20));

  Rectangle inside(10, 10, 20, 20);
  EXPECT_FALSE(GeomUtil::forceRectInside(inside, container));
  EXPECT_EQ(inside, Rectangle(10, 10, 20, 20));

  // Both far edges stick out, so each axis is pulled back to 100 - 20 = 80.
  Rectangle below(90, 95, 20, 20);
  EXPECT_TRUE(GeomUtil::forceRectInside(below, container));
  EXPECT_EQ(below, Rectangle(80, 80, 20, 20));
}

TEST_F(GeomUtilTest, ForcePointInside) {
  Rectangle container(0, 0, 100, 100);
  // The far edge counts as inside, so the point is left alone. Outside, each axis is clamped
  // separately.
  Point onEdge(100, 50);
  EXPECT_FALSE(GeomUtil::forcePointInside(onEdge, container));
  EXPECT_EQ(onEdge, Point(100, 50));
  Point outside(150, -5);
  EXPECT_TRUE(GeomUtil::forcePointInside(outside, container));
  EXPECT_EQ(outside, Point(100, 0));
}

TEST_F(GeomUtilTest, UnionPointGrowsToReachACoordinate) {
  Rectangle r(10, 10, 10, 10);
  // The left edge moves from 10 to 5 while the right edge stays at 20, hence width 15. The omitted
  // y leaves that axis alone.
  GeomUtil::unionPoint(r, 5);
  EXPECT_EQ(r, Rectangle(5, 10, 15, 10));
  // NaN skips x, and the bottom edge grows from 20 to 30. A point already covered changes nothing.
  GeomUtil::unionPoint(r, std::nan(""), 30);
  EXPECT_EQ(r, Rectangle(5, 10, 15, 20));
  GeomUtil::unionPoint(r, 12, 12);
  EXPECT_EQ(r, Rectangle(5, 10, 15, 20));
}

TEST_F(GeomUtilTest, RelativeLocations) {
  const Rectangle b(100, 100, 100, 100);
  struct Case {
    Rectangle a;
    int beside;
    int stickingOut;
  };
  // The result is column plus three times row in a 3 by 3 grid whose middle cell is b. For {250,
  // 120} that is column 2, row 1, so 2 + 3 = 5.
  const Case cases[] = {
      {{0, 0, 50, 50}, 0, 0},
      {{120, 0, 50, 50}, 1, 1},
      {{250, 0, 50, 50}, 2, 2},
      {{0, 120, 50, 50}, 3, 3},
      {{120, 120, 50, 50}, 4, 4},
      {{250, 120, 50, 50}, 5, 5},
      {{120, 250, 50, 50}, 7, 7},
      {{250, 250, 50, 50}, 8, 8},
      // Sharing only an edge counts as outside.
      {{50, 120, 50, 50}, 3, 3},
      // Sticking out on both sides reports the left and top side.
      {{50, 50, 200, 200}, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y);
    EXPECT_EQ(GeomUtil::getRelativeLocation(c.a, b), c.beside);
    EXPECT_EQ(GeomUtil::getRelativeLocation2(c.a, b), c.stickingOut);
  }
}
