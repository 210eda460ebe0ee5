#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"

namespace testsupport {

// What the screen checks ask of display objects: whether one shows, where it shows, what cuts
// it, whether the pointer can reach it, and a name a person can find it by. Positions are in
// stage space.
class ScreenObjects {
 public:
  // Every descendant of `root`, depth first in drawing order (bottom first).
  static void each(const platform::DisplayObject& root,
                   const std::function<void(const platform::DisplayObjectPtr&)>& visit);

  // It and every ancestor are visible, and something of its opacity is left.
  static bool shown(const platform::DisplayObject& object);
  // Ancestors' (and its own) scrollRects and masks, as one rectangle in stage space; nothing
  // when nothing cuts it.
  static std::optional<platform::Rectangle> cut(const platform::DisplayObject& object);
  // It is cut to less than the stage: by a viewport (a list, a slider), not the screen's edge.
  static bool inViewport(const platform::DisplayObject& object, const platform::Stage& stage);
  // Where it can be seen: `area` cut by its viewport, if any, and by the stage.
  static platform::Rectangle seen(const platform::DisplayObject& object,
                                  const platform::Rectangle& area, const platform::Stage& stage);
  // `area` cut by its viewport, if any; the stage's edge does not cut.
  static platform::Rectangle inItsViewport(const platform::DisplayObject& object,
                                           const platform::Rectangle& area,
                                           const platform::Stage& stage);
  // Taps reach it: it takes the pointer and no container above keeps its children's taps.
  static bool reachable(const platform::DisplayObject& object);
  // It listens for a press, a release or a click itself.
  static bool tappable(const platform::DisplayObject& object);

  // Where its own content and its shown descendants' lie, each cut by its cuts.
  static platform::Rectangle shownBounds(const platform::DisplayObject& object);
  // A text's laid-out lines as the field shows them (cut by its box), in stage space.
  static platform::Rectangle shownText(const platform::TextField& text);
  // Where the field's picture has ink (its glyphs, not their glow), in stage space; empty for
  // none. What lies past the box is not in the picture: shownText tells that.
  static platform::Rectangle inkOfText(const platform::TextField& text);
  // The text's lines before its box cuts them, in stage space.
  static platform::Rectangle laidOutText(const platform::TextField& text);
  // The box less its gutter, where the lines may fall without being cut, in local units.
  static platform::Rectangle textRoom(const platform::TextField& text);
  // The font size as drawn on the stage.
  static double shownTextSize(const platform::TextField& text);
  // The text has something to read (not only spaces).
  static bool hasText(const platform::TextField& text);

  // How strongly the object's own content (not its children's) paints the stage point, 0 to 1:
  // a picture's pixel, a drawing's fill; 0 for anything else.
  static double paintAt(const platform::DisplayObject& object, const platform::Point& global);

  // Its classes (and names, if given) from the stage's child down, and its text or size:
  // `Velisse/View/MainUI/TopItem/CashItem/Text "1000"`, `.../Scale9Grid/Bitmap 50x50`.
  static std::string describe(const platform::DisplayObject& object);
  static std::string simpleClass(const platform::DisplayObject& object);
  // Whether `ancestor` is the object or holds it.
  static bool holds(const platform::DisplayObject& ancestor, const platform::DisplayObject& object);
  static platform::Rectangle stageRect(const platform::Stage& stage);
};

}  // namespace testsupport
