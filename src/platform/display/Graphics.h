#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/geom/Matrix.h"

namespace platform {

// Vector drawing of a Sprite or Shape, kept as paths and turned into triangles when drawn:
// fills are cut into triangles (convex outlines as fans, others by horizontal bands, with the
// even-odd rule so inner outlines make holes), curves are flattened into segments, and lines are
// thin quads per segment (no joins or caps). Gradients become a small picture mapped onto the
// fill; bitmap fills map the picture through their matrix (no tiling: beyond the picture its
// edge pixels repeat).
class Graphics {
 public:
  // Called after every change, so the owner can invalidate its caches.
  explicit Graphics(std::function<void()> changed = {});

  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1);
  // type "linear" or "radial"; ratios 0..255; the matrix maps the gradient's unit box
  // (-819.2..819.2) as Matrix::createGradientBox makes it.
  void beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                         const std::vector<double>& alphas, const std::vector<double>& ratios,
                         const Matrix& matrix = {});
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix = {},
                       bool repeat = true, bool smooth = false);
  // thickness 0 draws a one-unit line; NaN switches lines off.
  void lineStyle(double thickness = NAN, std::uint32_t rgb = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = NAN);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);
  void endFill();

  bool empty() const { return commands_.empty(); }
  // Local bounds of everything drawn, with or without line widths.
  Rectangle bounds(bool includeStrokes) const;
  // Whether a local point lies on a fill or a line.
  bool hitTest(const Point& local) const;
  // The rectangle when the drawing is one filled axis-aligned rectangle without lines, whatever
  // the fill; nothing otherwise. Masks of that shape can cut by their bounds.
  std::optional<Rectangle> filledRectangle() const;
  void render(Renderer& renderer, const RenderState& state) const;
  // Changes when a picture of a bitmap fill changed its pixels.
  std::uint64_t fillPicturesStamp() const;

 private:
  struct Fill {
    enum class Kind { None, Solid, Gradient, Bitmap } kind = Kind::None;
    std::uint32_t argb = 0;
    std::shared_ptr<BitmapData> picture;  // gradient ramp or bitmap fill
    Matrix uvMatrix;                      // local position -> texture coordinates
    bool smooth = false;
  };
  struct Command {
    enum class Op { BeginFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo } op;
    explicit Command(Op o) : op(o) {}
    double x = 0, y = 0, cx = 0, cy = 0;
    Fill fill;
    double thickness = 0;
    std::uint32_t lineArgb = 0;
    bool lineOn = false;
  };
  struct Mesh {
    Fill fill;
    std::vector<ColorVertex> solid;
    std::vector<TexVertex> textured;
    std::vector<int> indices;
    bool stroke = false;
    // Every vertex fully transparent, as in a hit area drawn with alpha 0.
    bool transparent = false;
  };

  void push(Command c);
  void build() const;
  void mergeSolidMeshes() const;
  void flushFill(std::vector<std::vector<Point>>& outlines, const Fill& fill) const;
  void addStroke(const std::vector<Point>& line, double thickness, std::uint32_t argb) const;

  std::function<void()> changed_;
  std::vector<Command> commands_;
  // The pictures of bitmap fills, which their owners may draw into later.
  std::vector<std::shared_ptr<BitmapData>> fillPictures_;
  bool fillOpen_ = false;
  mutable bool built_ = false;
  mutable std::vector<Mesh> meshes_;
  mutable Rectangle fillBounds_;
  mutable Rectangle strokeBounds_;
};

}  // namespace platform
