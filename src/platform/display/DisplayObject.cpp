/*
 * Holds where and how a display object is shown, and answers questions about its matrix, bounds
 * and hits by walking the tree afresh on each call. Setters raise a placement or a content
 * version, and subtreeSignature folds these versions into one key that tells whether a cached
 * picture still fits. Points and rectangles pass down the tree through localToParentMatrix, while
 * masks are placed through global space, so the bounds and hit walks carry a global matrix or
 * point along with the local one.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FrameBroadcaster.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {
constexpr double kPi = 3.14159265358979323846;

// fmod leaves a value between -360 and 360, so one turn at most brings it above -180 and up to
// 180. 270 becomes -90, -180 becomes 180, and NaN or infinity becomes 0.
double normalizeDegrees(double deg) {
  if (!std::isfinite(deg)) return 0;
  deg = std::fmod(deg, 360.0);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return deg;
}

// The result depends on the order of the calls, so the same values folded in another order
// normally give another key.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  // Gives back the count taken in setMask; otherwise the mask would go on reporting isMask() and
  // stay hidden.
  if (mask_) --mask_->maskUsers_;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
  if (!parent_) return nullptr;
  // Yields null while the container is not yet owned by a shared_ptr, as during its constructor,
  // even though parent_ is already set.
  return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
  auto self = std::static_pointer_cast<const DisplayObject>(weak_from_this().lock());
  auto st = stage();
  std::shared_ptr<const DisplayObject> node = self;
  while (node) {
    auto p = node->parent();
    // Stops one step below the stage, so an object on the stage gets the stage's child and not the
    // stage.
    if (!p || (st && p.get() == static_cast<const DisplayObject*>(st.get()))) break;
    node = p;
  }
  return std::const_pointer_cast<DisplayObject>(node);
}

void DisplayObject::placementChanged() {
  ++placementVersion_;
}

void DisplayObject::contentChanged() {
  ++contentVersion_;
}

void DisplayObject::setX(double v) {
  // An unchanged value must not raise the version, or caches holding this object would be redrawn
  // for nothing. NaN is dropped here because it would spoil every matrix built from it.
  if (v == x_ || std::isnan(v)) return;
  x_ = v;
  placementChanged();
}

void DisplayObject::setY(double v) {
  if (v == y_ || std::isnan(v)) return;
  y_ = v;
  placementChanged();
}

void DisplayObject::setScaleX(double v) {
  if (v == scaleX_ || std::isnan(v)) return;
  scaleX_ = v;
  placementChanged();
}

void DisplayObject::setScaleY(double v) {
  if (v == scaleY_ || std::isnan(v)) return;
  scaleY_ = v;
  placementChanged();
}

void DisplayObject::setRotation(double degrees) {
  // Comparing after normalizing makes 360 on an unrotated object no change. Unlike the other
  // setters, NaN is not ignored here: it turns the rotation to 0.
  double r = normalizeDegrees(degrees);
  if (r == rotation_) return;
  rotation_ = r;
  placementChanged();
}

void DisplayObject::setAlpha(double v) {
  if (std::isnan(v) || v == color_.alphaMultiplier) return;
  color_.alphaMultiplier = v;
  placementChanged();
}

void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  placementChanged();
}

double DisplayObject::width() const {
  return boundsThrough(localToParentMatrix(), targetSpaceInverse(parent().get()), true).width;
}

double DisplayObject::height() const {
  return boundsThrough(localToParentMatrix(), targetSpaceInverse(parent().get()), true).height;
}

void DisplayObject::setWidth(double v) {
  if (std::isnan(v) || v < 0) return;
  double local = getBounds(this).width;
  if (local <= 0) return;
  // Derives the scale from the unscaled width: content 50 wide set to 100 gets scale 2, or -2 if
  // it was mirrored, so the mirroring survives. Content without width has no such scale and is
  // left alone above.
  setScaleX((scaleX_ < 0 ? -v : v) / local);
}

void DisplayObject::setHeight(double v) {
  if (std::isnan(v) || v < 0) return;
  double local = getBounds(this).height;
  if (local <= 0) return;
  setScaleY((scaleY_ < 0 ? -v : v) / local);
}

Matrix DisplayObject::transformMatrix() const {
  double r = rotation_ * kPi / 180;
  if (r == 0 && skew_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
  // The x axis points along r and the y axis along r plus the skew. With rotation 90, scales 2 and
  // 3 and no skew, the four values are about 0, 2, -3 and 0.
  return {scaleX_ * std::cos(r),
          scaleX_ * std::sin(r),
          -scaleY_ * std::sin(r + skew_),
          scaleY_ * std::cos(r + skew_),
          x_,
          y_};
}

void DisplayObject::setTransformMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::hypot(m.a, m.b);
  double r = scaleX_ > 0 ? std::atan2(m.b, m.a) : 0;
  double sy = std::hypot(m.c, m.d);
  // A mirror is always put into scaleY, as scaleX comes from hypot and cannot be negative. A
  // horizontal flip (a = -1, d = 1) is therefore stored as rotation 180 with scaleY -1, which
  // rebuilds the same matrix.
  if (m.determinant() < 0) sy = -sy;
  scaleY_ = sy;
  // A collapsed y axis has no direction, so it takes the x axis's angle and the skew comes out as
  // 0.
  double angleY = sy != 0 ? std::atan2(-m.c / sy, m.d / sy) : r;
  double skew = angleY - r;
  while (skew > kPi) skew -= 2 * kPi;
  while (skew <= -kPi) skew += 2 * kPi;
  // Rounding noise counts as no skew, which lets transformMatrix take its short path for plain
  // matrices.
  skew_ = std::abs(skew) < 1e-12 ? 0 : skew;
  rotation_ = normalizeDegrees(r * 180 / kPi);
  placementChanged();
}

Matrix DisplayObject::localToParentMatrix() const {
  Matrix m = transformMatrix();
  // The shift is the right-hand factor, so it acts on local points before scale and rotation: the
  // scrollRect's corner lands at x_, y_.
  if (scrollRect_) m = m * Matrix::translation(-scrollRect_->x, -scrollRect_->y);
  return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localToParentMatrix();
  for (auto p = parent(); p; p = p->parent()) m = p->localToParentMatrix() * m;
  return m;
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
  if (ct == color_) return;
  color_ = ct;
  placementChanged();
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
  ColorTransform ct = color_;
  for (auto p = parent(); p; p = p->parent()) ct.concat(p->color_);
  return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask.get() == this) return;
  // The old mask's count drops before the pointer is replaced, since that may destroy it. Setting
  // the same mask again leaves its count as it was, and null just removes the mask.
  if (mask_) --mask_->maskUsers_;
  mask_ = std::move(mask);
  if (mask_) ++mask_->maskUsers_;
  contentChanged();
}

void DisplayObject::setScrollRect(std::optional<Rectangle> rect) {
  if (rect == scrollRect_) return;
  scrollRect_ = rect;
  placementChanged();
}

std::vector<BitmapFilterPtr> DisplayObject::filters() const {
  std::vector<BitmapFilterPtr> out;
  out.reserve(filters_.size());
  for (const auto& f : filters_) out.push_back(f->clone());
  return out;
}

void DisplayObject::setFilters(const std::vector<BitmapFilterPtr>& filters) {
  filters_.clear();
  // Null entries are skipped. Cloning keeps later edits of the caller's filters from changing this
  // object without a new version.
  for (const auto& f : filters)
    if (f) filters_.push_back(f->clone());
  ++filtersVersion_;
  if (filters_.empty()) filterCache_.reset();
  contentChanged();
}

void DisplayObject::setBlendMode(std::string mode) {
  blend_ = blendModeFromName(mode);
  // The name is kept as given, so "layer" reads back as "layer" though it draws as normal. The
  // move comes last because the lookup above still needs the string.
  blendModeName_ = std::move(mode);
  contentChanged();
}

void DisplayObject::setOpaqueBackground(std::optional<std::uint32_t> rgb) {
  opaqueBackground_ = rgb;
  contentChanged();
}

Point DisplayObject::globalToLocal(const Point& p) const {
  return concatenatedMatrix().inverted().transformPoint(p);
}

Matrix DisplayObject::targetSpaceInverse(const DisplayObject* targetSpace) const {
  return targetSpace ? targetSpace->concatenatedMatrix().inverted() : Matrix{};
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix inv = targetSpaceInverse(targetSpace);
  return boundsThrough(inv * concatenatedMatrix(), inv, true);
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
  Matrix inv = targetSpaceInverse(targetSpace);
  return boundsThrough(inv * concatenatedMatrix(), inv, false);
}

// A scrollRect stands in for the content and children entirely, so its full area counts even where
// nothing is drawn. Otherwise the own content is joined with each child's bounds, hidden children
// included. The mask cuts the result last, and an empty result skips that work.
Rectangle DisplayObject::boundsThrough(const Matrix& toTarget, const Matrix& globalToTarget,
                                       bool strokes) const {
  Rectangle r;
  if (scrollRect_) {
    r = toTarget.transformRect(*scrollRect_);
  } else {
    r = toTarget.transformRect(localContentBounds(strokes));
    if (auto* c = asContainer())
      for (const auto& child : c->children())
        r = r.unionWith(
            child->boundsThrough(toTarget * child->localToParentMatrix(), globalToTarget, strokes));
  }
  if (mask_ && !r.isEmpty())
    r = r.intersection(mask_->boundsThrough(globalToTarget * mask_->concatenatedMatrix(),
                                            globalToTarget, strokes));
  return r;
}

bool DisplayObject::insideCuts(const Point& local, const Point& global) const {
  if (scrollRect_ && !scrollRect_->containsPoint(local)) return false;
  if (mask_ && !mask_->hitTestPoint(global.x, global.y, true)) return false;
  return true;
}

// Takes the point to local space, applies the cuts, then tries the own content and the children
// from last to first. The local point is passed on as the children's parent point.
bool DisplayObject::hitsShape(const Point& parentPoint, const Point& global,
                              bool honourVisible) const {
  if (honourVisible && (!visible_ || isMask())) return false;
  Point local = localToParentMatrix().inverted().transformPoint(parentPoint);
  if (!insideCuts(local, global)) return false;
  if (hitTestLocalContent(local)) return true;
  if (auto* c = asContainer()) {
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->hitsShape(local, global, honourVisible)) return true;
  }
  return false;
}

// The bounds test includes all four edges: a box from 0 to 10 is hit at 10, but an empty one never
// is. The shape test passes false for honourVisible, because insideCuts asks masks through this
// method and a mask would otherwise refuse every hit.
bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  Point global{x, y};
  if (!shapeFlag) {
    Rectangle b = getBounds(nullptr);
    return global.x >= b.x && global.x <= b.right() && global.y >= b.y && global.y <= b.bottom() &&
           !b.isEmpty();
  }
  auto p = parent();
  Point parentPoint = p ? p->globalToLocal(global) : global;
  return hitsShape(parentPoint, global, false);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

double DisplayObject::mouseX() const {
  auto st = stage();
  return st ? globalToLocal(st->pointer()).x : 0;
}

double DisplayObject::mouseY() const {
  auto st = stage();
  return st ? globalToLocal(st->pointer()).y : 0;
}

void DisplayObject::render(Renderer&, const RenderState&) {}

Rectangle DisplayObject::localContentBounds(bool) const {
  return {};
}

bool DisplayObject::hitTestLocalContent(const Point& local) const {
  return localContentBounds(false).containsPoint(local);
}

std::uint64_t DisplayObject::subtreeSignature(bool self) const {
  std::uint64_t h = mix(contentVersion_, contentStamp());
  h = mix(h, filtersVersion_);
  // With self true the object's own placement is left out, so moving it keeps its cached picture
  // valid. Masks and children are always asked with false, as their placement changes what the
  // picture shows.
  if (!self) h = mix(h, placementVersion_);
  if (mask_) h = mix(h, mask_->subtreeSignature(false));
  if (auto* c = asContainer()) {
    h = mix(h, c->children().size());
    for (const auto& child : c->children()) {
      // The address tells apart two children that happen to have equal versions, so a replaced
      // child changes the key.
      h = mix(h, reinterpret_cast<std::uintptr_t>(child.get()));
      h = mix(h, child->subtreeSignature(false));
    }
  }
  return h;
}

std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::eventAncestors() const {
  std::vector<std::shared_ptr<EventDispatcher>> out;
  for (auto p = parent(); p; p = p->parent()) out.push_back(p);
  return out;
}

void DisplayObject::addEventListener(const std::string& type, const Listener& listener,
                                     bool useCapture, int priority, bool useWeakReference) {
  EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
  // Booking needs a shared pointer to this object, so it happens only once the object is owned by
  // one.
  if (FrameBroadcaster::isBroadcastType(type))
    if (auto self = std::static_pointer_cast<DisplayObject>(weak_from_this().lock()))
      FrameBroadcaster::instance().book(type, self);
}

void DisplayObject::removeEventListener(const std::string& type, const Listener& listener,
                                        bool useCapture) {
  // The broadcaster drops objects that no longer listen when it next broadcasts.
  EventDispatcher::removeEventListener(type, listener, useCapture);
}

// Reads through the virtual accessors, so a subclass that redirects them is respected here too.
Value DisplayObject::getProperty(const std::string& name) const {
  if (name == "x") return x();
  if (name == "y") return y();
  if (name == "alpha") return alpha();
  if (name == "scaleX") return scaleX();
  if (name == "scaleY") return scaleY();
  if (name == "rotation") return rotation();
  if (name == "width") return width();
  if (name == "height") return height();
  if (name == "visible") return visible();
  if (name == "name") return name_;
  return EventDispatcher::getProperty(name);
}

bool DisplayObject::setProperty(const std::string& name, const Value& value) {
  if (name == "visible") {
    setVisible(value.toBool());
    return true;
  }
  if (name == "name") {
    setName(value.toString());
    return true;
  }
  // The two properties that are not numbers are handled before this conversion. A known name
  // returns true even if its setter ignores the value, as with NaN; an unknown one goes to the
  // base with the original value.
  double v = value.toNumber();
  if (name == "x")
    setX(v);
  else if (name == "y")
    setY(v);
  else if (name == "alpha")
    setAlpha(v);
  else if (name == "scaleX")
    setScaleX(v);
  else if (name == "scaleY")
    setScaleY(v);
  else if (name == "rotation")
    setRotation(v);
  else if (name == "width")
    setWidth(v);
  else if (name == "height")
    setHeight(v);
  else
    return EventDispatcher::setProperty(name, value);
  return true;
}

bool DisplayObject::hasProperty(const std::string& name) const {
  // Must list the same names that getProperty and setProperty handle.
  static const char* const kNames[] = {"x",        "y",     "alpha",  "scaleX",  "scaleY",
                                       "rotation", "width", "height", "visible", "name"};
  for (const char* n : kNames)
    if (name == n) return true;
  return EventDispatcher::hasProperty(name);
}

}  // namespace platform
