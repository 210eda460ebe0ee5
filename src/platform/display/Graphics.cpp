/*
 * Records drawing calls as a list of commands and turns them into triangle meshes when these are
 * first needed. push() appends a command and marks the cached result stale; bounds(), hitTest()
 * and render() call build(), which replays the list with a pen, a current fill and a line style.
 * Fills are split into triangles under the even-odd rule, strokes become one quad per segment, and
 * neighbouring solid meshes are joined last. filledRectangle() reads the commands themselves and
 * needs no meshes.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Side of the square, centred on the origin, that a gradient covers before its matrix applies:
// -819.2 maps to 0 and 819.2 to 1 in the gradient picture.
constexpr double kGradientBox = 1638.4;

std::uint32_t argbOf(std::uint32_t rgb, double alpha) {
  // NaN counts as opaque. An alpha of 0.5 gives 127.5, rounded to 128, so 0xFF0000 becomes
  // 0x80FF0000.
  double a = std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0);
  return (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFF);
}

std::uint32_t lerpColor(std::uint32_t c0, std::uint32_t c1, double t) {
  std::uint32_t out = 0;
  // Blends each of the four bytes on its own, alpha included. Halfway from 0 to 255 gives 128.
  for (int shift = 0; shift < 32; shift += 8) {
    double a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

// Colour at a gradient ratio (0..255) between the stops.
std::uint32_t gradientAt(const std::vector<std::uint32_t>& stops, const std::vector<double>& ratios,
                         double ratio) {
  // Needs at least one stop; beginGradientFill() handles the empty case before it calls this.
  if (ratio <= ratios.front()) return stops.front();
  if (ratio >= ratios.back()) return stops.back();
  for (size_t i = 1; i < ratios.size(); ++i) {
    if (ratio <= ratios[i]) {
      double span = ratios[i] - ratios[i - 1];
      // With ratios 0, 128, 255, a ratio of 64 lies in the first span at t = 0.5. A span without
      // width takes the later stop instead of dividing by zero.
      double t = span > 0 ? (ratio - ratios[i - 1]) / span : 1;
      return lerpColor(stops[i - 1], stops[i], t);
    }
  }
  return stops.back();
}

double cross(const Point& o, const Point& a, const Point& b) {
  // Twice the signed area of the triangle, so the sign tells the direction of the turn: (0,0),
  // (1,0), (1,1) gives 1, and the last two swapped give -1.
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool isConvex(const std::vector<Point>& pts) {
  int sign = 0;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    double c = cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
    // Nearly straight corners have no reliable direction and do not count against convexity.
    if (std::abs(c) < 1e-9) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return true;
}

bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  // Mixed signs mean the point is outside. This works for either winding, and a point on an edge,
  // where a value is 0, counts as inside.
  return !(neg && pos);
}

constexpr double kSliver = 1e-9;

// Triangles (as point triples) of a set of closed outlines under the even-odd rule.
std::vector<Point> tessellate(const std::vector<std::vector<Point>>& outlines) {
  std::vector<Point> tris;
  // A single convex outline needs no bands: a fan from its first point covers it, with two
  // triangles for a rectangle.
  if (outlines.size() == 1 && outlines[0].size() >= 3 && isConvex(outlines[0])) {
    const auto& o = outlines[0];
    for (size_t i = 1; i + 1 < o.size(); ++i) {
      tris.push_back(o[0]);
      tris.push_back(o[i]);
      tris.push_back(o[i + 1]);
    }
    return tris;
  }
  struct Edge {
    // Horizontal edges are left out and the ends ordered below, so `bottom` lies under `top` and
    // xAt() has a height to divide by.
    Point top, bottom;
    double xAt(double y) const {
      return top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
    }
  };
  std::vector<Edge> edges;
  std::vector<double> ys;
  for (const auto& o : outlines) {
    for (size_t i = 0; i < o.size(); ++i) {
      Point a = o[i], b = o[(i + 1) % o.size()];
      // Every point's y becomes a band border, even on horizontal edges, so that no edge starts or
      // ends inside a band.
      ys.push_back(a.y);
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a, b});
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<std::pair<double, const Edge*>> crossing;
  for (size_t band = 0; band + 1 < ys.size(); ++band) {
    double y0 = ys[band], y1 = ys[band + 1], mid = (y0 + y1) / 2;
    // Rounding leaves rows of points a hair apart (a curve's ends, sin(pi)): such a band covers
    // no pixel, and its flat triangles would hit every point of its line.
    if (y1 - y0 < kSliver) continue;
    crossing.clear();
    for (const auto& e : edges)
      if (e.top.y <= y0 && e.bottom.y >= y1) crossing.push_back({e.xAt(mid), &e});
    // Sorted by x at mid-height, because edges that meet in a corner share the same x at the
    // band's border.
    std::sort(crossing.begin(), crossing.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    // Even-odd rule: the area between the first and second crossing is inside, between the second
    // and third outside. A square within a square has four crossings in its middle band, which
    // leaves the hole open.
    for (size_t i = 0; i + 1 < crossing.size(); i += 2) {
      const Edge* l = crossing[i].second;
      const Edge* r = crossing[i + 1].second;
      // Each pair bounds a trapezoid, cut into two triangles along its diagonal from a to c.
      Point a{l->xAt(y0), y0}, b{r->xAt(y0), y0}, c{r->xAt(y1), y1}, d{l->xAt(y1), y1};
      tris.insert(tris.end(), {a, b, c, a, c, d});
    }
  }
  return tris;
}

void addPoint(Rectangle& r, bool& started, const Point& p) {
  // `started` tells an empty rectangle from a real one at the origin, which would otherwise be
  // drawn into the bounds.
  if (!started) {
    r = {p.x, p.y, 0, 0};
    started = true;
    return;
  }
  double l = std::min(r.x, p.x), t = std::min(r.y, p.y);
  double rr = std::max(r.right(), p.x), b = std::max(r.bottom(), p.y);
  r = {l, t, rr - l, b - t};
}
}  // namespace

Graphics::Graphics(std::function<void()> changed) : changed_(std::move(changed)) {}

void Graphics::push(Command c) {
  commands_.push_back(std::move(c));
  // The meshes stay stale until the next build(), so a run of drawing calls costs one rebuild.
  built_ = false;
  if (changed_) changed_();
}

void Graphics::clear() {
  // The line style is a command as well, so it goes with the rest and drawing starts again without
  // a line.
  commands_.clear();
  fillPictures_.clear();
  fillOpen_ = false;
  built_ = false;
  meshes_.clear();
  if (changed_) changed_();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  Command c(Command::Op::BeginFill);
  c.fill.kind = Fill::Kind::Solid;
  c.fill.argb = argbOf(rgb, alpha);
  fillOpen_ = true;
  push(std::move(c));
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const Matrix& matrix) {
  // Lists of unequal length are cut to the shortest. With no stops, a transparent fill takes over,
  // which does not show but can still be hit.
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  if (n == 0) {
    beginFill(0, 0);
    return;
  }
  std::vector<std::uint32_t> stops;
  std::vector<double> at;
  for (size_t i = 0; i < n; ++i) {
    stops.push_back(argbOf(colors[i], alphas[i]));
    at.push_back(std::clamp(ratios[i], 0.0, 255.0));
  }
  bool radial = type == "radial";
  // A linear gradient varies only along x, so one row of pixels is enough.
  int w = 256, h = radial ? 256 : 1;
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Samples pixel centres on a scale from -1 to 1: pixel 0 gives about -0.996 and pixel 255
      // about 0.996.
      double gx = (i + 0.5) / w * 2 - 1;
      double gy = (j + 0.5) / h * 2 - 1;
      // A radial gradient reaches its last stop at distance 1, and the corners beyond it keep that
      // colour.
      double t = radial ? std::min(1.0, std::hypot(gx, gy)) : (gx + 1) / 2;
      px[static_cast<size_t>(j) * w + i] = gradientAt(stops, at, t * 255);
    }
  }
  Command c(Command::Op::BeginFill);
  c.fill.kind = Fill::Kind::Gradient;
  c.fill.picture = std::make_shared<BitmapData>(w, h, std::move(px), true);
  // The inverse matrix takes a point of the shape back into the gradient's own square, which is
  // then scaled and shifted to 0 to 1.
  c.fill.uvMatrix = Matrix{1 / kGradientBox, 0, 0, 1 / kGradientBox, 0.5, 0.5} * matrix.inverted();
  c.fill.smooth = true;
  fillOpen_ = true;
  push(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix, bool,
                               bool smooth) {
  // A bitmap without area would lead to a division by zero in the scaling below.
  if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) {
    beginFill(0, 0);
    return;
  }
  Command c(Command::Op::BeginFill);
  c.fill.kind = Fill::Kind::Bitmap;
  // Maps a point of the shape to a bitmap pixel and then to 0 to 1: with no transform and a bitmap
  // 200 wide, x = 50 gives u = 0.25.
  c.fill.uvMatrix =
      Matrix::scaling(1.0 / bitmap->width(), 1.0 / bitmap->height()) * matrix.inverted();
  c.fill.picture = bitmap;
  c.fill.smooth = smooth;
  fillOpen_ = true;
  // Lists each picture once for fillPicturesStamp(). The command keeps its own reference, so the
  // pointer can be moved from here.
  if (std::find(fillPictures_.begin(), fillPictures_.end(), bitmap) == fillPictures_.end())
    fillPictures_.push_back(std::move(bitmap));
  push(std::move(c));
}

std::uint64_t Graphics::fillPicturesStamp() const {
  std::uint64_t stamp = 0;
  // Folds the versions in order, so a change to one picture alters the stamp without a new
  // command: versions 2 and 3 give 2 * 1000003 + 3 = 2000009.
  for (const auto& picture : fillPictures_) stamp = stamp * 1000003u + picture->version();
  return stamp;
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  Command c(Command::Op::LineStyle);
  c.lineOn = !std::isnan(thickness);
  c.thickness = c.lineOn ? std::max(thickness, 1.0) : 0;
  c.lineArgb = argbOf(rgb, alpha);
  push(std::move(c));
}

void Graphics::moveTo(double x, double y) {
  Command c(Command::Op::MoveTo);
  c.x = x;
  c.y = y;
  push(std::move(c));
}

void Graphics::lineTo(double x, double y) {
  Command c(Command::Op::LineTo);
  c.x = x;
  c.y = y;
  push(std::move(c));
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  Command c(Command::Op::CurveTo);
  c.cx = controlX;
  c.cy = controlY;
  c.x = anchorX;
  c.y = anchorY;
  push(std::move(c));
}

void Graphics::drawRect(double x, double y, double width, double height) {
  moveTo(x, y);
  lineTo(x + width, y);
  lineTo(x + width, y + height);
  lineTo(x, y + height);
  // Returns to the start so that a stroke closes too; flushFill() drops the repeated point for the
  // fill.
  lineTo(x, y);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
  // The ellipse sizes are diameters, and a corner takes at most half a side: an ellipse width of
  // 40 on a width of 30 gives a radius of 15.
  double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(width) / 2);
  double ry = std::clamp(ellipseHeight / 2, 0.0, std::abs(height) / 2);
  if (rx <= 0 || ry <= 0) {
    drawRect(x, y, width, height);
    return;
  }
  // A radius of 10 gives 5 steps per corner; the limits keep small corners round and large ones
  // affordable.
  int steps = std::clamp(static_cast<int>(std::ceil(std::max(rx, ry) / 2)), 4, 32);
  // Corners clockwise from the top-right, each a quarter of an ellipse.
  const double cx[4] = {x + width - rx, x + width - rx, x + rx, x + rx};
  const double cy[4] = {y + ry, y + height - ry, y + height - ry, y + ry};
  moveTo(x + rx, y);
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 starts at the top of its ellipse, at -90 degrees. The first lineTo() of each later
    // corner also draws the straight side leading to it.
    double start = -kPi / 2 + corner * kPi / 2;
    for (int i = 0; i <= steps; ++i) {
      double t = start + (kPi / 2) * i / steps;
      lineTo(cx[corner] + rx * std::cos(t), cy[corner] + ry * std::sin(t));
    }
  }
  lineTo(x + rx, y);
}

void Graphics::drawCircle(double x, double y, double radius) {
  drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  double rx = width / 2, ry = height / 2;
  double cx = x + rx, cy = y + ry;
  // The number of steps grows with the outline: a circle of radius 30 gets 63, and the limits are
  // 16 and 256.
  int steps =
      std::clamp(static_cast<int>(std::ceil(kPi * (std::abs(rx) + std::abs(ry)) / 3)), 16, 256);
  moveTo(cx + rx, cy);
  for (int i = 1; i <= steps; ++i) {
    double t = 2 * kPi * i / steps;
    lineTo(cx + rx * std::cos(t), cy + ry * std::sin(t));
  }
}

void Graphics::endFill() {
  // Without an open fill no command is added, so the meshes stay valid and no change is reported.
  if (!fillOpen_) return;
  fillOpen_ = false;
  push(Command(Command::Op::EndFill));
}

void Graphics::flushFill(std::vector<std::vector<Point>>& outlines, const Fill& fill) const {
  std::vector<std::vector<Point>> closed;
  for (auto& o : outlines) {
    // tessellate() joins the last point to the first by itself, so a repeated end point is
    // dropped. Outlines left with fewer than three points enclose nothing.
    if (o.size() >= 2 && o.front() == o.back()) o.pop_back();
    if (o.size() >= 3) closed.push_back(std::move(o));
  }
  outlines.clear();
  if (closed.empty() || fill.kind == Fill::Kind::None) return;
  auto tris = tessellate(closed);
  if (tris.empty()) return;
  Mesh mesh;
  mesh.fill = fill;
  // A fully transparent fill still becomes a mesh, because hitTest() must find it; render()
  // decides whether to draw it.
  mesh.transparent = fill.kind == Fill::Kind::Solid && (fill.argb >> 24) == 0;
  for (size_t i = 0; i < tris.size(); ++i) {
    const Point& p = tris[i];
    if (fill.kind == Fill::Kind::Solid) {
      mesh.solid.push_back({float(p.x), float(p.y), fill.argb});
    } else {
      Point uv = fill.uvMatrix.transformPoint(p);
      mesh.textured.push_back({float(p.x), float(p.y), float(uv.x), float(uv.y)});
    }
    // The triangles share no vertices, so each index is simply the vertex's own position.
    mesh.indices.push_back(static_cast<int>(i));
  }
  meshes_.push_back(std::move(mesh));
}

void Graphics::addStroke(const std::vector<Point>& line, double thickness,
                         std::uint32_t argb) const {
  if (line.size() < 2) return;
  Mesh mesh;
  mesh.stroke = true;
  mesh.fill.kind = Fill::Kind::Solid;
  mesh.transparent = (argb >> 24) == 0;
  double half = thickness / 2;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Point a = line[i], b = line[i + 1];
    Point d = b - a;
    double len = d.length();
    // A segment without length has no direction, and the next line would divide by zero.
    if (len <= 0) continue;
    Point dir = d * (1 / len);
    // Half the thickness at right angles to the segment. From (0,0) to (10,0) with thickness 2,
    // the quad spans x from -1 to 11 and y from -1 to 1.
    Point n{-dir.y * half, dir.x * half};
    a = a - dir * half;  // square ends close the gaps at corners
    b = b + dir * half;
    int base = static_cast<int>(mesh.solid.size());
    for (const Point& p : {a + n, b + n, b - n, a - n})
      mesh.solid.push_back({float(p.x), float(p.y), argb});
    for (int k : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(base + k);
  }
  if (!mesh.indices.empty()) meshes_.push_back(std::move(mesh));
}

void Graphics::build() const {
  if (built_) return;
  built_ = true;
  meshes_.clear();
  Fill fill;
  bool lineOn = false;
  double thickness = 1;
  std::uint32_t lineArgb = 0;
  std::vector<std::vector<Point>> outlines;
  std::vector<Point> stroke;
  // Strokes drawn while a fill is open wait here, so that they end up on top of the fill, whose
  // mesh exists only once it closes.
  std::vector<std::pair<std::vector<Point>, std::pair<double, std::uint32_t>>> pendingStrokes;
  Point pen;
  bool fillBoundsStarted = false;
  bool strokeBoundsStarted = false;
  fillBounds_ = strokeBounds_ = {};

  auto endStroke = [&] {
    if (lineOn && stroke.size() >= 2) {
      if (fill.kind != Fill::Kind::None)
        pendingStrokes.push_back({stroke, {thickness, lineArgb}});
      else
        addStroke(stroke, thickness, lineArgb);
    }
    stroke.clear();
  };
  auto endFill = [&] {
    // Must come before the fill is reset: endStroke() looks at it to decide whether the last
    // stroke waits or is added at once.
    endStroke();
    flushFill(outlines, fill);
    for (const auto& s : pendingStrokes) addStroke(s.first, s.second.first, s.second.second);
    pendingStrokes.clear();
    fill = Fill{};
    stroke.clear();
    if (lineOn) stroke.push_back(pen);
  };
  auto extend = [&](const Point& p) {
    if (fill.kind != Fill::Kind::None) {
      // Drawing without a moveTo() starts the outline at the pen's current place.
      if (outlines.empty()) outlines.push_back({pen});
      outlines.back().push_back(p);
      addPoint(fillBounds_, fillBoundsStarted, p);
      addPoint(fillBounds_, fillBoundsStarted, pen);
    }
    if (lineOn) {
      if (stroke.empty()) stroke.push_back(pen);
      stroke.push_back(p);
      // The centre line of a stroke counts towards fillBounds_ even when no fill is open.
      addPoint(fillBounds_, fillBoundsStarted, p);
      addPoint(fillBounds_, fillBoundsStarted, pen);
      // Widens the bounds by half the thickness on every side: thickness 4 at (10,10) covers 8 to
      // 12 both ways.
      Rectangle r{p.x - thickness / 2, p.y - thickness / 2, thickness, thickness};
      addPoint(strokeBounds_, strokeBoundsStarted, r.topLeft());
      addPoint(strokeBounds_, strokeBoundsStarted, r.bottomRight());
      Rectangle q{pen.x - thickness / 2, pen.y - thickness / 2, thickness, thickness};
      addPoint(strokeBounds_, strokeBoundsStarted, q.topLeft());
      addPoint(strokeBounds_, strokeBoundsStarted, q.bottomRight());
    }
    pen = p;
  };

  for (const auto& c : commands_) {
    switch (c.op) {
      case Command::Op::BeginFill:
        endFill();
        fill = c.fill;
        break;
      case Command::Op::EndFill:
        endFill();
        break;
      case Command::Op::LineStyle:
        // Ends the stroke under the old style first, so a new style affects only what is drawn
        // after it.
        endStroke();
        lineOn = c.lineOn;
        thickness = c.thickness;
        lineArgb = c.lineArgb;
        break;
      case Command::Op::MoveTo:
        endStroke();
        pen = {c.x, c.y};
        // Starts another outline within the same fill. All of them are tessellated together, which
        // is how an inner shape becomes a hole.
        if (fill.kind != Fill::Kind::None) outlines.push_back({pen});
        break;
      case Command::Op::LineTo:
        extend({c.x, c.y});
        break;
      case Command::Op::CurveTo: {
        // The start is copied because extend() moves the pen with every step.
        Point p0 = pen, ctl{c.cx, c.cy}, p1{c.x, c.y};
        double len = Point::distance(p0, ctl) + Point::distance(ctl, p1);
        // The way over the control point is at least as long as the curve, which makes it a cheap
        // estimate: a length of 40 gives 12 steps.
        int steps = std::clamp(static_cast<int>(len / 4) + 2, 2, 100);
        for (int i = 1; i <= steps; ++i) {
          double t = double(i) / steps, u = 1 - t;
          extend({u * u * p0.x + 2 * u * t * ctl.x + t * t * p1.x,
                  u * u * p0.y + 2 * u * t * ctl.y + t * t * p1.y});
        }
        break;
      }
    }
  }
  // Closes a fill that was never ended, so it is drawn as if endFill() had been called.
  endFill();
  endStroke();
  if (!strokeBoundsStarted)
    strokeBounds_ = fillBounds_;
  else
    strokeBounds_ = strokeBounds_.unionWith(fillBounds_);
  mergeSolidMeshes();
}

void Graphics::mergeSolidMeshes() const {
  // Every draw has a fixed cost on the target, whatever its size, and a row of page dots is
  // dozens of small fills: neighbouring solid meshes go out as one. Their vertices keep their
  // colours and the triangles of one draw still blend in order, so overlaps look the same.
  std::vector<Mesh> merged;
  merged.reserve(meshes_.size());
  for (auto& m : meshes_) {
    if (!merged.empty()) {
      Mesh& into = merged.back();
      if (m.fill.kind == Fill::Kind::Solid && into.fill.kind == Fill::Kind::Solid &&
          m.transparent == into.transparent) {
        // Indices count within their own mesh, so they shift by the vertices already there: after
        // 6 vertices, index 0 becomes 6.
        int base = static_cast<int>(into.solid.size());
        into.solid.insert(into.solid.end(), m.solid.begin(), m.solid.end());
        for (int i : m.indices) into.indices.push_back(base + i);
        into.stroke = into.stroke && m.stroke;
        continue;
      }
    }
    merged.push_back(std::move(m));
  }
  meshes_ = std::move(merged);
}

Rectangle Graphics::bounds(bool includeStrokes) const {
  build();
  return includeStrokes ? strokeBounds_ : fillBounds_;
}

bool Graphics::hitTest(const Point& local) const {
  build();
  const Rectangle& b = strokeBounds_;
  // strokeBounds_ includes the fill bounds, so it can rule out a point before any triangle is
  // tested.
  if (local.x < b.x || local.y < b.y || local.x > b.right() || local.y > b.bottom()) return false;
  for (const auto& m : meshes_) {
    // Tests transparent meshes as well, so an invisible fill still catches the pointer.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Point p[3];
      for (int k = 0; k < 3; ++k) {
        int idx = m.indices[i + k];
        p[k] = m.textured.empty() ? Point{m.solid[idx].x, m.solid[idx].y}
                                  : Point{m.textured[idx].x, m.textured[idx].y};
      }
      if (inTriangle(local, p[0], p[1], p[2])) return true;
    }
  }
  return false;
}

std::optional<Rectangle> Graphics::filledRectangle() const {
  std::vector<Point> corners;
  bool filled = false;
  for (const auto& c : commands_) {
    switch (c.op) {
      case Command::Op::BeginFill:
        // Anything beyond one filled outline, such as a second fill, means it is not a plain
        // rectangle, and the result is empty.
        if (filled || c.fill.kind == Fill::Kind::None) return {};
        filled = true;
        break;
      case Command::Op::MoveTo:
        if (!filled || !corners.empty()) return {};
        corners.push_back({c.x, c.y});
        break;
      case Command::Op::LineTo:
        if (corners.empty()) return {};
        corners.push_back({c.x, c.y});
        break;
      case Command::Op::EndFill:
        break;
      case Command::Op::LineStyle:
        if (c.lineOn) return {};
        break;
      case Command::Op::CurveTo:
        return {};
    }
  }
  // drawRect() records five points, the last equal to the first.
  if (corners.size() == 5 && corners.front() == corners.back()) corners.pop_back();
  if (corners.size() != 4) return {};
  // Each side runs along one axis, and the sides turn between the axes.
  bool firstHorizontal = corners[0].y == corners[1].y;
  for (size_t i = 0; i < 4; ++i) {
    const Point& a = corners[i];
    const Point& b = corners[(i + 1) % 4];
    // Sides 0 and 2 must run like the first one and sides 1 and 3 across it. A side without length
    // is refused too.
    bool horizontal = (i % 2 == 0) == firstHorizontal;
    if (horizontal ? (a.y != b.y || a.x == b.x) : (a.x != b.x || a.y == b.y)) return {};
  }
  // Corners 0 and 2 lie opposite each other, and taking the smaller and larger value allows for
  // negative sizes: x = 10 with width -10 gives 0 to 10.
  double l = std::min(corners[0].x, corners[2].x), r = std::max(corners[0].x, corners[2].x);
  double t = std::min(corners[0].y, corners[2].y), btm = std::max(corners[0].y, corners[2].y);
  return Rectangle{l, t, r - l, btm - t};
}

void Graphics::render(Renderer& renderer, const RenderState& state) const {
  build();
  // A transparent colour changes no pixel under any blend mode, yet costs its whole area on
  // the target; only an alpha offset (as a mask's coverage pass adds) makes it show.
  const bool transparentStaysClear = (state.color.apply(0) >> 24) == 0;
  // Meshes are drawn in the order they were built, which puts later shapes on top and strokes over
  // their fill.
  for (const auto& m : meshes_) {
    if (m.transparent && transparentStaysClear) continue;
    if (m.fill.kind == Fill::Kind::Solid)
      renderer.fillTriangles(m.solid, m.indices, state);
    else if (m.fill.picture)
      renderer.drawTriangles(*m.fill.picture, m.textured, m.indices, state, m.fill.smooth);
  }
}

}  // namespace platform
