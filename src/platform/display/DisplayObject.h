#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Value.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/BlendMode.h"
#include "platform/display/RenderState.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {

class DisplayObjectContainer;
class InteractiveObject;
class Renderer;
class Stage;

// A node of the display tree. Always owned by std::shared_ptr (make_shared): a container owns
// its children; the parent and stage links do not own.
//
// Coordinates: an object's local space is the space its content and children are drawn in. Its
// transform matrix maps local space to its parent's; a scrollRect (sx, sy, w, h) additionally
// shifts the content by (-sx, -sy) and cuts it to the rectangle.
//
// Making a new kind of leaf (text field, loaded picture): derive from DisplayObject (or
// InteractiveObject for one that takes the pointer) and override the protected hooks
//   render()              draw the own content through the Renderer's public calls,
//   localContentBounds()  the own content's rectangle in local space,
//   hitTestLocalContent() the own content's shape test (default: inside localContentBounds),
//   contentStamp()        a number that changes when something outside the object that its
//                         drawing depends on changed (e.g. a shared picture's version),
// and call contentChanged() whenever the own drawing changes, so filter caches are redrawn.
class DisplayObject : public EventDispatcher {
 public:
  ~DisplayObject() override;
  std::string className() const override { return "platform::DisplayObject"; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::shared_ptr<DisplayObjectContainer> parent() const;
  // The stage while the object is part of its tree, else nothing.
  std::shared_ptr<Stage> stage() const { return stage_.lock(); }
  // On the stage: the stage's child that holds the object (or the stage itself); off the
  // stage: the farthest ancestor (or the object itself).
  std::shared_ptr<DisplayObject> root() const;

  // The transform and size accessors are virtual so a framework view can track or redirect them;
  // drawing and hit testing always use the values stored here.
  virtual double x() const { return x_; }
  virtual void setX(double v);
  virtual double y() const { return y_; }
  virtual void setY(double v);
  virtual double scaleX() const { return scaleX_; }
  virtual void setScaleX(double v);
  virtual double scaleY() const { return scaleY_; }
  virtual void setScaleY(double v);
  // Degrees, kept in -180..180.
  virtual double rotation() const { return rotation_; }
  virtual void setRotation(double degrees);
  virtual double alpha() const { return color_.alphaMultiplier; }
  virtual void setAlpha(double v);
  virtual bool visible() const { return visible_; }
  virtual void setVisible(bool v);
  // The width and height of the bounds in the parent's space; setting one scales the object.
  virtual double width() const;
  virtual void setWidth(double v);
  virtual double height() const;
  virtual void setHeight(double v);

  Matrix transformMatrix() const;
  // Also sets x, y, scaleX, scaleY and rotation from the matrix (a skew is kept in the matrix).
  void setTransformMatrix(const Matrix& m);
  // Local space to the root's parent space (the stage's space when on the stage).
  Matrix concatenatedMatrix() const;
  const ColorTransform& colorTransform() const { return color_; }
  void setColorTransform(const ColorTransform& ct);
  ColorTransform concatenatedColorTransform() const;

  // The mask's area in global space cuts what this object draws and where it is hit. A mask is
  // itself not drawn, and what it draws counts, not its colours or alpha. A mask that is one
  // filled axis-aligned rectangle cuts by its bounds; any other shape cuts by its drawn coverage,
  // which draws the object on the CPU (as a filtered one) and keeps that picture until the
  // object, the mask or their placement relative to each other changes.
  std::shared_ptr<DisplayObject> mask() const { return mask_; }
  void setMask(std::shared_ptr<DisplayObject> mask);
  const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
  void setScrollRect(std::optional<Rectangle> rect);

  // Copies of the filters; the object keeps its own copies of what it is given.
  std::vector<BitmapFilterPtr> filters() const;
  void setFilters(const std::vector<BitmapFilterPtr>& filters);
  bool hasFilters() const { return !filters_.empty(); }

  const std::string& blendMode() const { return blendModeName_; }
  void setBlendMode(std::string mode);
  BlendMode blend() const { return blend_; }
  bool cacheAsBitmap() const { return cacheAsBitmap_; }
  void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }
  // A colour (RGB) filled behind the content's bounds, or nothing.
  std::optional<std::uint32_t> opaqueBackground() const { return opaqueBackground_; }
  void setOpaqueBackground(std::optional<std::uint32_t> rgb);

  Point localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }
  Point globalToLocal(const Point& p) const;
  // Bounds of the content and children in another object's space (nothing: global space),
  // with line widths (getBounds) or without them (getRect).
  virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
  Rectangle getBounds(const std::shared_ptr<const DisplayObject>& t) const {
    return getBounds(t.get());
  }
  virtual Rectangle getRect(const DisplayObject* targetSpace) const;
  Rectangle getRect(const std::shared_ptr<const DisplayObject>& t) const {
    return getRect(t.get());
  }
  // A global point against the bounds, or against the drawn shape with shapeFlag.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
  bool hitTestObject(const DisplayObject& other) const;
  // The pointer's last position in local space (0 when off the stage).
  double mouseX() const;
  double mouseY() const;

  // Named numeric properties: x, y, alpha, scaleX, scaleY, rotation, width, height; also
  // visible and name.
  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

  // "enterFrame", "activate" and "deactivate" reach every object that listens for them,
  // whether or not it is on the stage.
  void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false) override;
  void removeEventListener(const std::string& type, const Listener& listener,
                           bool useCapture = false) override;

  // Raised by every change to the own drawing, children, filters or mask.
  std::uint64_t contentVersion() const { return contentVersion_; }
  // Raised by every change to the transform, colour transform, visibility or scrollRect.
  std::uint64_t placementVersion() const { return placementVersion_; }

  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
  virtual InteractiveObject* asInteractive() { return nullptr; }
  virtual const InteractiveObject* asInteractive() const { return nullptr; }
  bool isMask() const { return maskUsers_ > 0; }
  // The own content's rectangle in local space when it is exactly one filled axis-aligned
  // rectangle (such a mask cuts by its bounds); nothing otherwise.
  virtual std::optional<Rectangle> filledLocalRectangle() const { return {}; }

  // The parent-space transform including the scrollRect shift.
  Matrix localToParentMatrix() const;

 protected:
  DisplayObject();

  // Draws the own content (not children) in local space. `state` already holds this object's
  // transform and colour transform.
  virtual void render(Renderer& renderer, const RenderState& state);
  // The own content's rectangle in local space (empty when it draws nothing).
  virtual Rectangle localContentBounds(bool includeStrokes) const;
  // Whether a local point lies on the own drawn content.
  virtual bool hitTestLocalContent(const Point& local) const;
  // Changes when something the drawing depends on but does not own has changed.
  virtual std::uint64_t contentStamp() const { return 0; }
  // Tells the caches that the own drawing changed.
  void contentChanged();

  std::vector<std::shared_ptr<EventDispatcher>> eventAncestors() const override;

 private:
  friend class DisplayObjectContainer;
  friend class Renderer;
  friend class Stage;
  friend class BitmapData;

  // The filtered picture of the object and what it was drawn from; also the subtree's key as the
  // stage's change stamp took it in its draw `stampedDraw`, which that draw's walk reuses instead
  // of walking the subtree a second time.
  struct FilterCache {
    std::shared_ptr<BitmapData> picture;
    std::uint64_t key = 0;
    bool drawn = false;
    Point origin;
    std::uint64_t stampedKey = 0;
    std::uint64_t stampedDraw = 0;
  };

  void placementChanged();
  void parentContentChanged();
  // Bounds of content and children through `toTarget` (local to target space); `globalToTarget`
  // places masks, which live in global space.
  Rectangle boundsThrough(const Matrix& toTarget, const Matrix& globalToTarget, bool strokes) const;
  // A shape-level test of a point given in the parent's space; `global` is the same point in
  // global space (for masks).
  bool hitsShape(const Point& parentPoint, const Point& global, bool honourVisible) const;
  bool insideCuts(const Point& local, const Point& global) const;
  // A stamp over the subtree for the filter cache.
  std::uint64_t subtreeSignature(bool self) const;
  Matrix targetSpaceInverse(const DisplayObject* targetSpace) const;

  std::string name_;
  // Not owning. A plain pointer rather than a weak one, so a child added by a container's
  // constructor (before the container is owned) still knows its parent; the container clears
  // it when it goes.
  DisplayObjectContainer* parent_ = nullptr;
  std::weak_ptr<Stage> stage_;
  double x_ = 0;
  double y_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double rotation_ = 0;
  double skew_ = 0;  // radians between the axes beyond a right angle, from a set matrix
  ColorTransform color_;
  bool visible_ = true;
  std::shared_ptr<DisplayObject> mask_;
  int maskUsers_ = 0;
  std::optional<Rectangle> scrollRect_;
  std::vector<BitmapFilterPtr> filters_;
  std::uint64_t filtersVersion_ = 0;
  std::string blendModeName_ = "normal";
  BlendMode blend_ = BlendMode::Normal;
  bool cacheAsBitmap_ = false;
  std::optional<std::uint32_t> opaqueBackground_;
  std::uint64_t contentVersion_ = 1;
  std::uint64_t placementVersion_ = 1;
  mutable std::shared_ptr<FilterCache> filterCache_;
  std::shared_ptr<FilterCache> maskCache_;  // the picture cut by a shaped mask
  bool removing_ = false;                   // a removal from the parent is under way
  bool joining_ = false;                    // on the stage, not yet told so
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
