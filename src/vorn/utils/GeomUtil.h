#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "vorn/ui/UIConst.h"

namespace vorn::utils {

// Measuring display objects as rectangles, converting points and rectangles between spaces of the
// display tree, and moving, scaling or clamping an object relative to a container.
//
// A space is a display object whose coordinates a result is in; null means global coordinates.
// Where a function takes a space that defaults to null and measures a display object, "no space"
// means the object's parent.
class GeomUtil {
 public:
  GeomUtil() = delete;

  using Space = const platform::DisplayObject*;

  // What the functions measure and move: nothing, a rectangle, a point, or a display object (the
  // stage included). Rectangles and points given as lvalues are changed in place by the moves.
  // Display objects are read and written through their named properties, so a framework view
  // answers with its logical size and its tracked position.
  class Subject {
   public:
    Subject() = default;
    Subject(std::nullptr_t) {}
    Subject(platform::Rectangle& r) : v_(&r) {}
    Subject(const platform::Rectangle& r) : v_(r) {}
    Subject(platform::Point& p) : v_(&p) {}
    Subject(const platform::Point& p) : v_(p) {}
    Subject(platform::DisplayObject& d) : v_(&d) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<platform::DisplayObject, T>>>
    Subject(const std::shared_ptr<T>& d) {
      if (d) v_ = static_cast<platform::DisplayObject*>(d.get());
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    platform::DisplayObject* display() const;
    platform::Rectangle* rect();
    const platform::Rectangle* rect() const;
    platform::Point* point();
    const platform::Point* point() const;
    // The display object's parent (null otherwise).
    std::shared_ptr<platform::DisplayObjectContainer> parent() const;

    double x() const;
    void setX(double v);
    double y() const;
    void setY(double v);
    double width() const;
    void setWidth(double v);
    double height() const;
    void setHeight(double v);
    double scaleX() const;
    void setScaleX(double v);
    double scaleY() const;
    void setScaleY(double v);

   private:
    std::variant<std::monostate, platform::Rectangle*, platform::Rectangle, platform::Point*,
                 platform::Point, platform::DisplayObject*>
        v_;
  };

  // Measuring and conversion.
  // Null for nothing and for a point; a copy of a rectangle; the stage's rectangle; a display
  // object's rectangle in the space (its parent when none is given).
  static std::optional<platform::Rectangle> getRect(const Subject& obj, Space space = nullptr);
  // Where v's drawn content begins relative to its origin, in the space (v itself by default).
  static std::optional<platform::Point> getRegPoint(const Subject& v, Space space = nullptr);
  // A point of source's space in target's space; null when neither is given.
  static std::optional<platform::Point> localToContent(const platform::Point& pos, Space source,
                                                       Space target);
  // The rectangle unchanged when both spaces are the same (null included); otherwise the
  // rectangle spanning its converted top-left and bottom-right corners.
  static platform::Rectangle localRectToContent(const platform::Rectangle& rect, Space source,
                                                Space target);
  static platform::Rectangle createCenterRect(const platform::Point& p, double w, double h);

  // Anchor points; null when the object cannot be measured. The left and top anchors use the
  // space's axes (0), not the rectangle's left or top edge.
  static std::optional<platform::Point> center(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> top(const Subject& obj, Space space = nullptr);
  static platform::Point topLeft(const Subject& obj = nullptr, Space space = nullptr);
  static std::optional<platform::Point> topRight(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> button(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> buttonLeft(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> buttonRight(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> left(const Subject& obj, Space space = nullptr);
  static std::optional<platform::Point> right(const Subject& obj, Space space = nullptr);

  // Moves to a target point in the object's parent space. The edge moves subtract the object's
  // size, so they put its far edge on the target when it stands at the parent's origin.
  static void moveCenterTo(Subject obj, const platform::Point& t);
  static void moveTopTo(Subject obj, const platform::Point& t);
  static void moveTopRightTo(Subject obj, const platform::Point& t);
  static void moveButtonTo(Subject obj, const platform::Point& t);
  static void moveButtonLeftTo(Subject obj, const platform::Point& t);
  static void moveButtonRightTo(Subject obj, const platform::Point& t);
  static void moveLeftTo(Subject obj, const platform::Point& t);
  static void moveRightTo(Subject obj, const platform::Point& t);
  static void moveTopLeftTo(Subject obj, const platform::Point& t, Space space = nullptr);

  // Placing in a container, whose anchor is taken in the space (the object's parent when none is
  // given).
  static void centerIn(Subject obj, const Subject& container, Space space = nullptr);
  static void topIn(Subject obj, const Subject& container, Space space = nullptr);
  static void topLeftIn(Subject obj, const Subject& container, Space space = nullptr);
  static void topRightIn(Subject obj, const Subject& container, Space space = nullptr);
  static void buttonIn(Subject obj, const Subject& container, Space space = nullptr);
  static void buttonLeftIn(Subject obj, const Subject& container, Space space = nullptr);
  static void buttonRightIn(Subject obj, const Subject& container, Space space = nullptr);
  static void leftIn(Subject obj, const Subject& container, Space space = nullptr);
  static void rightIn(Subject obj, const Subject& container, Space space = nullptr);

  // Scaling, clamping and comparing.
  // "uniform" fits inside, "crop" covers, anything else stretches; aligned at the container's
  // top-left corner.
  static void scaleToFit(Subject displayObj, const Subject& container,
                         const std::string& type = ui::UIConst::UNIFORM);
  static void zoom(Subject content, double scale);
  static void scaleByCenter(Subject obj, double scale);
  static platform::Point& scalePoint(platform::Point& p, double scale);
  static void centerAtZero(Subject content);
  // True when the object had to move to lie inside the container (its left and top edges win).
  static bool forceRectInside(Subject obj, const Subject& container);
  // True when a coordinate of the object's position had to change.
  static bool forcePointInside(Subject obj, const Subject& container);
  static void unionPoint(Subject source, double x = std::nan(""), double y = std::nan(""));
  static void copyPosition(const Subject& source, Subject target);
  // Grid codes 0 to 8 (row 0, 3, 6 plus column 0, 1, 2) of where the first object lies beside
  // the second, and of where it sticks out of it; 4 is overlapping / inside.
  static int getRelativeLocation(const Subject& first, const Subject& second);
  static int getRelativeLocation2(const Subject& first, const Subject& second);

 private:
  static Space defaultSpace(const Subject& obj, Space space,
                            std::shared_ptr<platform::DisplayObjectContainer>& hold);
};

}  // namespace vorn::utils
