/*
 * Measures a subject as a rectangle and derives anchor points, moves, scaling and clamping from
 * it. Subject hides whether it holds a display object, a rectangle, a point or nothing, so the
 * functions read and write coordinates in one way. A placement takes the container's anchor
 * through getRect() and hands that point to a move, which measures the object in its parent space
 * before changing its x and y. Nothing is kept between calls, and a move that cannot measure its
 * subject leaves it unchanged.
 */
#include "vorn/utils/GeomUtil.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace vorn::utils {

using platform::Point;
using platform::Rectangle;

// Subject ----------------------------------------------------------------------------------------

platform::DisplayObject* GeomUtil::Subject::display() const {
  auto d = std::get_if<platform::DisplayObject*>(&v_);
  return d ? *d : nullptr;
}

// A stored pointer leads to the caller's own rectangle, so writes through it are seen outside,
// even from a Subject passed by value. A stored copy changes only inside this Subject.
Rectangle* GeomUtil::Subject::rect() {
  if (auto r = std::get_if<Rectangle*>(&v_)) return *r;
  return std::get_if<Rectangle>(&v_);
}

const Rectangle* GeomUtil::Subject::rect() const {
  // The cast lets one lookup serve both forms; the non-const rect() modifies nothing itself.
  return const_cast<Subject*>(this)->rect();
}

Point* GeomUtil::Subject::point() {
  if (auto p = std::get_if<Point*>(&v_)) return *p;
  return std::get_if<Point>(&v_);
}

const Point* GeomUtil::Subject::point() const {
  return const_cast<Subject*>(this)->point();
}

std::shared_ptr<platform::DisplayObjectContainer> GeomUtil::Subject::parent() const {
  auto* d = display();
  return d ? d->parent() : nullptr;
}

namespace {

double read(const platform::DisplayObject& d, const char* name) {
  return d.getProperty(name).toNumber();
}

}  // namespace

double GeomUtil::Subject::x() const {
  if (auto* d = display()) return read(*d, "x");
  if (auto* r = rect()) return r->x;
  if (auto* p = point()) return p->x;
  return 0;
}

void GeomUtil::Subject::setX(double v) {
  if (auto* d = display())
    d->setProperty("x", v);
  else if (auto* r = rect())
    r->x = v;
  else if (auto* p = point())
    p->x = v;
}

double GeomUtil::Subject::y() const {
  if (auto* d = display()) return read(*d, "y");
  if (auto* r = rect()) return r->y;
  if (auto* p = point()) return p->y;
  return 0;
}

void GeomUtil::Subject::setY(double v) {
  if (auto* d = display())
    d->setProperty("y", v);
  else if (auto* r = rect())
    r->y = v;
  else if (auto* p = point())
    p->y = v;
}

// A point has no size, so it reads as 0 here and setWidth() ignores it.
double GeomUtil::Subject::width() const {
  if (auto* d = display()) return read(*d, "width");
  if (auto* r = rect()) return r->width;
  return 0;
}

void GeomUtil::Subject::setWidth(double v) {
  if (auto* d = display())
    d->setProperty("width", v);
  else if (auto* r = rect())
    r->width = v;
}

double GeomUtil::Subject::height() const {
  if (auto* d = display()) return read(*d, "height");
  if (auto* r = rect()) return r->height;
  return 0;
}

void GeomUtil::Subject::setHeight(double v) {
  if (auto* d = display())
    d->setProperty("height", v);
  else if (auto* r = rect())
    r->height = v;
}

// Anything but a display object reads as scale 1, which keeps the scale arithmetic neutral, and
// the scale setters do nothing for it.
double GeomUtil::Subject::scaleX() const {
  auto* d = display();
  return d ? read(*d, "scaleX") : 1;
}

void GeomUtil::Subject::setScaleX(double v) {
  if (auto* d = display()) d->setProperty("scaleX", v);
}

double GeomUtil::Subject::scaleY() const {
  auto* d = display();
  return d ? read(*d, "scaleY") : 1;
}

void GeomUtil::Subject::setScaleY(double v) {
  if (auto* d = display()) d->setProperty("scaleY", v);
}

// Measuring and conversion -----------------------------------------------------------------------

GeomUtil::Space GeomUtil::defaultSpace(const Subject& obj, Space space,
                                       std::shared_ptr<platform::DisplayObjectContainer>& hold) {
  // The parent comes as a shared pointer while a space is a raw one, so the caller's hold must
  // outlive its use of the result. An object with no parent yields null, meaning global
  // coordinates.
  if (space || !obj.display()) return space;
  hold = obj.parent();
  return hold.get();
}

// The order of the cases matters: a rectangle is returned as it stands, with no conversion even
// when a space is given, and the stage is handled before the parent lookup because its size comes
// from stageWidth and stageHeight.
std::optional<Rectangle> GeomUtil::getRect(const Subject& obj, Space space) {
  if (auto* r = obj.rect()) return *r;
  auto* d = obj.display();
  if (!d) return std::nullopt;
  if (auto* stage = dynamic_cast<const platform::Stage*>(d)) {
    Rectangle r(0, 0, stage->stageWidth(), stage->stageHeight());
    // The stage rectangle is taken as global, hence the null source; without a target space it
    // needs no conversion.
    return space ? localRectToContent(r, nullptr, space) : r;
  }
  std::shared_ptr<platform::DisplayObjectContainer> hold;
  Space s = defaultSpace(obj, space, hold);
  // An object with no width or no height becomes an empty rectangle at its own origin, converted
  // to the space, so it can still be positioned.
  if (obj.width() == 0 || obj.height() == 0) return localRectToContent(Rectangle(), d, s);
  if (const auto& scroll = d->scrollRect()) return localRectToContent(*scroll, d, s);
  // A framework view with a logical size answers with its logical rectangle.
  return d->getRect(s);
}

std::optional<Point> GeomUtil::getRegPoint(const Subject& v, Space space) {
  // The object itself is the default space, so its position drops out: content drawn from -10, -5
  // gives -10, -5 wherever the object stands. For a rectangle the result is its top-left corner.
  auto r = getRect(v, space ? space : v.display());
  if (!r) return std::nullopt;
  return r->topLeft();
}

std::optional<Point> GeomUtil::localToContent(const Point& pos, Space source, Space target) {
  if (!source && !target) return std::nullopt;
  // Conversion goes through global coordinates. A null source means pos is already global, and a
  // null target stops at the global point.
  Point global = source ? source->localToGlobal(pos) : pos;
  return target ? target->globalToLocal(global) : global;
}

Rectangle GeomUtil::localRectToContent(const Rectangle& rect, Space source, Space target) {
  // This test also protects the dereferences below: localToContent() returns null only when both
  // spaces are null, and two null spaces are equal.
  if (source == target) return rect;
  Point tl = *localToContent(rect.topLeft(), source, target);
  Point br = *localToContent(rect.bottomRight(), source, target);
  // The size is the difference of the converted corners, so a mirroring conversion makes it
  // negative: a source flipped horizontally about its origin turns 0 to 10 into 0 to -10, a width
  // of -10.
  return Rectangle(tl.x, tl.y, br.x - tl.x, br.y - tl.y);
}

Rectangle GeomUtil::createCenterRect(const Point& p, double w, double h) {
  return Rectangle(p.x - w / 2, p.y - h / 2, w, h);
}

// Anchors ----------------------------------------------------------------------------------------

std::optional<Point> GeomUtil::center(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  // A rectangle at 10, 20 sized 100 by 50 gives 60, 45.
  return Point(r->x + r->width / 2, r->y + r->height / 2);
}

std::optional<Point> GeomUtil::top(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(r->x + r->width / 2, 0);
}

Point GeomUtil::topLeft(const Subject&, Space) {
  return Point(0, 0);
}

std::optional<Point> GeomUtil::topRight(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(r->right(), 0);
}

std::optional<Point> GeomUtil::button(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(r->x + r->width / 2, r->bottom());
}

std::optional<Point> GeomUtil::buttonLeft(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(0, r->bottom());
}

std::optional<Point> GeomUtil::buttonRight(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(r->right(), r->bottom());
}

std::optional<Point> GeomUtil::left(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(0, r->y + r->height / 2);
}

std::optional<Point> GeomUtil::right(const Subject& obj, Space space) {
  auto r = getRect(obj, space);
  if (!r) return std::nullopt;
  return Point(r->right(), r->y + r->height / 2);
}

// Moves ------------------------------------------------------------------------------------------

namespace {

// The object's centre and rectangle in its parent space, taken before a move.
struct Before {
  Point c;
  Rectangle r;
};

std::optional<Before> measure(const GeomUtil::Subject& obj) {
  // The shared pointer keeps the parent alive while it serves as the space. A point or an empty
  // subject has no rectangle, so the moves that start here return without touching it.
  auto p = obj.parent();
  auto r = GeomUtil::getRect(obj, p.get());
  if (!r) return std::nullopt;
  return Before{Point(r->x + r->width / 2, r->y + r->height / 2), *r};
}

}  // namespace

// Adds the distance from the present centre to the target, so the object's origin may lie anywhere
// relative to its content. With x 30, centre 80 and target 200, x becomes 30 + 200 - 80 = 150 and
// the centre lands on 200.
void GeomUtil::moveCenterTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(obj.x() + t.x - b->c.x);
  obj.setY(obj.y() + t.y - b->c.y);
}

// Only t.x is used; y becomes 0, matching the y that top() returns.
void GeomUtil::moveTopTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(obj.x() + t.x - b->c.x);
  obj.setY(0);
}

void GeomUtil::moveTopRightTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  // With x 0, width 40 and target 300 this gives 260, which puts the right edge on 300 when the
  // content starts at the origin.
  obj.setX(obj.x() + t.x - b->r.width);
  obj.setY(0);
}

void GeomUtil::moveButtonTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(obj.x() + t.x - b->c.x);
  obj.setY(obj.y() + t.y - b->r.height);
}

void GeomUtil::moveButtonLeftTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(0);
  obj.setY(obj.y() + t.y - b->r.height);
}

void GeomUtil::moveButtonRightTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(obj.x() + t.x - b->r.width);
  obj.setY(obj.y() + t.y - b->r.height);
}

void GeomUtil::moveLeftTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setY(obj.y() + t.y - b->c.y);
}

void GeomUtil::moveRightTo(Subject obj, const Point& t) {
  auto b = measure(obj);
  if (!b) return;
  obj.setX(obj.x() + t.x - b->r.width);
  obj.setY(obj.y() + t.y - b->c.y);
}

// Puts the measured top-left corner, not the origin, on t. With x 50, content starting at 40 and
// target 100, x becomes 50 + 100 - 40 = 110 and the content starts at 100. The difference is
// measured in the space but added to x and y, so the space must have the parent's scale and
// orientation.
void GeomUtil::moveTopLeftTo(Subject obj, const Point& t, Space space) {
  std::shared_ptr<platform::DisplayObjectContainer> hold;
  auto r = getRect(obj, defaultSpace(obj, space, hold));
  if (!r) return;
  obj.setX(obj.x() + t.x - r->x);
  obj.setY(obj.y() + t.y - r->y);
}

// Placement --------------------------------------------------------------------------------------

namespace {

using Anchor = std::optional<Point> (*)(const GeomUtil::Subject&, GeomUtil::Space);
using Move = void (*)(GeomUtil::Subject, const Point&);

void place(GeomUtil::Subject obj, const GeomUtil::Subject& container, GeomUtil::Space space,
           Anchor anchor, Move move) {
  // The moves work in the object's parent space, so the anchor must be taken there too. Left null,
  // the space would make getRect() fall back to the container's own parent. hold keeps the parent
  // alive until the move is done.
  std::shared_ptr<platform::DisplayObjectContainer> hold;
  if (!space && obj.display()) {
    hold = obj.parent();
    space = hold.get();
  }
  // A container that cannot be measured gives no anchor, and the object stays where it is.
  if (auto t = anchor(container, space)) move(obj, *t);
}

}  // namespace

void GeomUtil::centerIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &center, &moveCenterTo);
}

void GeomUtil::topIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &top, &moveTopTo);
}

void GeomUtil::topLeftIn(Subject obj, const Subject& container, Space space) {
  // The top-left anchor is the space's origin whatever the container.
  moveTopLeftTo(obj, topLeft(container, space));
}

void GeomUtil::topRightIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &topRight, &moveTopRightTo);
}

void GeomUtil::buttonIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &button, &moveButtonTo);
}

void GeomUtil::buttonLeftIn(Subject obj, const Subject& container, Space space) {
  // button() serves as the anchor because moveButtonLeftTo() reads only t.y, the container's
  // bottom, and sets x to 0 itself.
  place(obj, container, space, &button, &moveButtonLeftTo);
}

void GeomUtil::buttonRightIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &buttonRight, &moveButtonRightTo);
}

void GeomUtil::leftIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &left, &moveLeftTo);
}

void GeomUtil::rightIn(Subject obj, const Subject& container, Space space) {
  place(obj, container, space, &right, &moveRightTo);
}

// Scaling, clamping and comparing ----------------------------------------------------------------

void GeomUtil::scaleToFit(Subject displayObj, const Subject& container, const std::string& type) {
  double w = displayObj.width();
  double h = displayObj.height();
  // Both sizes are divisors below.
  if (w == 0 || h == 0) return;
  auto p = displayObj.parent();
  auto c = getRect(container, p.get());
  if (!c) return;
  // The width already includes the present scale, so the scale is multiplied by the ratio still
  // needed: width 50 at scale 0.5 in a container 200 wide gives 0.5 * 200 / 50 = 2.
  double sx = displayObj.scaleX() * c->width / w;
  double sy = displayObj.scaleY() * c->height / h;
  // With factors 2 and 3, "uniform" takes 2 for both axes and "crop" takes 3; any other type keeps
  // the two apart.
  if (type == ui::UIConst::UNIFORM) sx = sy = std::min(sx, sy);
  if (type == ui::UIConst::CROP) sx = sy = std::max(sx, sy);
  displayObj.setScaleX(sx);
  displayObj.setScaleY(sy);
  // Measured again because scaling also changes how far the content lies from the object's origin.
  // Both rectangles are in the parent space, so their difference aligns the corners.
  auto b = getRect(displayObj, p.get());
  if (!b) return;
  displayObj.setX(displayObj.x() + c->x - b->x);
  displayObj.setY(displayObj.y() + c->y - b->y);
}

void GeomUtil::zoom(Subject content, double scale) {
  // Position comes before scale, since these lines need the old width and scale. Going from scale
  // 1 to 2 at width 100 moves x back by 100 * (2 - 1) / 2 = 50.
  content.setX(content.x() - content.width() * (scale - content.scaleX()) / 2);
  content.setY(content.y() - content.height() * (scale - content.scaleY()) / 2);
  content.setScaleX(scale);
  content.setScaleY(scale);
}

void GeomUtil::scaleByCenter(Subject obj, double scale) {
  // r is a copy, so it still holds the old size after the setters below. With x 20, width 100 and
  // scale 1.5, the width becomes 150 and x becomes 20 - 50 / 2 = -5, keeping the centre at 70.
  auto r = getRect(obj);
  if (!r) return;
  obj.setWidth(obj.width() * scale);
  obj.setHeight(obj.height() * scale);
  obj.setX(obj.x() - (obj.width() - r->width) / 2);
  obj.setY(obj.y() - (obj.height() - r->height) / 2);
}

Point& GeomUtil::scalePoint(Point& p, double scale) {
  p.x *= scale;
  p.y *= scale;
  return p;
}

void GeomUtil::centerAtZero(Subject content) {
  auto r = getRect(content);
  if (!r) return;
  // The bracket is the distance from the content's left edge to the object's origin. Content 100
  // wide starting at 30 with x 40 gives -50 + 10 = -40, so the content spans -50 to 50.
  content.setX(-r->width / 2 + (content.x() - r->x));
  content.setY(-r->height / 2 + (content.y() - r->y));
}

bool GeomUtil::forceRectInside(Subject obj, const Subject& container) {
  auto r = getRect(obj);
  auto hold = obj.parent();
  // A display object is compared in its parent's space. A plain rectangle has no parent, so it is
  // read in the container's own coordinates when the container is a display object.
  Space s = obj.display() ? hold.get() : container.display();
  auto c = getRect(container, s);
  if (!r || !c) return false;
  Point p = r->topLeft();
  bool moved = false;
  if (r->right() > c->right()) {
    p.x = c->right() - r->width;
    moved = true;
  }
  // Both tests read the original r and this one comes second, so the left edge wins when both
  // sides stick out: -10 to 140 in a container from 0 to 100 first gives -50, then 0.
  if (r->x < c->x) {
    p.x = c->x;
    moved = true;
  }
  if (r->bottom() > c->bottom()) {
    p.y = c->bottom() - r->height;
    moved = true;
  }
  if (r->y < c->y) {
    p.y = c->y;
    moved = true;
  }
  // Runs even when nothing was corrected; p is then the present corner and the move adds zero.
  moveTopLeftTo(obj, p);
  return moved;
}

// Clamps only x and y and ignores the object's size, so unlike forceRectInside() it also works on
// a point. A position exactly on an edge counts as inside.
bool GeomUtil::forcePointInside(Subject obj, const Subject& container) {
  auto hold = obj.parent();
  Space s = obj.display() ? hold.get() : container.display();
  auto c = getRect(container, s);
  if (!c) return false;
  bool moved = false;
  if (obj.x() > c->right()) {
    obj.setX(c->right());
    moved = true;
  }
  if (obj.x() < c->x) {
    obj.setX(c->x);
    moved = true;
  }
  if (obj.y() > c->bottom()) {
    obj.setY(c->bottom());
    moved = true;
  }
  if (obj.y() < c->y) {
    obj.setY(c->y);
    moved = true;
  }
  return moved;
}

// Grows the rectangle just enough to reach the point. A NaN coordinate, the default, fails every
// comparison, so that axis stays as it is.
void GeomUtil::unionPoint(Subject source, double x, double y) {
  auto r = getRect(source);
  if (!r) return;
  if (x < r->x) {
    source.setX(x);
    // r is a copy, so right() is still the old edge after setX(). For a span of 10 to 50, x 0
    // gives start 0 and width 50, while x 70 keeps the start and gives width 60.
    source.setWidth(r->right() - x);
  } else if (x > r->right()) {
    source.setWidth(x - r->x);
  }
  if (y < r->y) {
    source.setY(y);
    source.setHeight(r->bottom() - y);
  } else if (y > r->bottom()) {
    source.setHeight(y - r->y);
  }
}

// Size and scale are not copied. An empty source reads as 0, 0 and so sends the target to the
// origin.
void GeomUtil::copyPosition(const Subject& source, Subject target) {
  target.setX(source.x());
  target.setY(source.y());
}

// Each display object is measured in its own parent's space, so the code is meaningful only when
// those spaces agree. A subject that cannot be measured gives 4, the same as overlapping.
int GeomUtil::getRelativeLocation(const Subject& first, const Subject& second) {
  auto a = getRect(first);
  auto b = getRect(second);
  if (!a || !b) return 4;
  // Touching edges count as beside: 0 to 10 against 10 to 20 is column 0, and with overlapping
  // rows the result is 0 + 3 = 3.
  int column = a->right() <= b->left() ? 0 : (a->left() >= b->right() ? 2 : 1);
  int row = a->bottom() <= b->top() ? 0 : (a->top() >= b->bottom() ? 6 : 3);
  return column + row;
}

int GeomUtil::getRelativeLocation2(const Subject& first, const Subject& second) {
  auto a = getRect(first);
  auto b = getRect(second);
  if (!a || !b) return 4;
  // The comparisons are strict, so shared edges count as inside. Left is tested first: 0 to 30
  // against 5 to 20 sticks out on both sides and gives column 0. The row favours the top in the
  // same way.
  int column = a->left() < b->left() ? 0 : (a->right() > b->right() ? 2 : 1);
  int row = a->top() < b->top() ? 0 : (a->bottom() > b->bottom() ? 6 : 3);
  return column + row;
}

}  // namespace vorn::utils
