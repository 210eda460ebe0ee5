/*
 * Answers questions about where a display object shows, by walking parent links upward or children
 * downward; no state is kept between calls. Local rectangles reach stage space through the
 * object's concatenated matrix or getBounds(nullptr), and are then narrowed by scrollRects and
 * masks. The narrowing is gathered upward in cut(), which inViewport, inItsViewport and seen build
 * on, while shownBounds applies it downward through the children. The remaining helpers measure
 * text, sample the paint at one point, and build the names that findings print.
 */
#include "support/ScreenObjects.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapRenderer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace testsupport {

namespace {

// Compared with a strict greater-than, so an opacity of exactly 0.01 already counts as hidden.
constexpr double kMostlyTransparent = 0.01;
constexpr std::size_t kShownTextChars = 24;
// Glyph edges fainter than this are smoothing, not ink.
constexpr std::uint32_t kInkAlpha = 0x20;

// Null means the object is neither a Shape nor a Sprite, so callers test the result before asking
// for bounds or rendering.
const platform::Graphics* drawingOf(const platform::DisplayObject& object) {
  if (const auto* shape = dynamic_cast<const platform::Shape*>(&object)) return &shape->graphics();
  if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&object))
    return &sprite->graphics();
  return nullptr;
}

// Characters are counted at their first byte, so a text of exactly 24 characters is returned whole
// and the 25th one's first byte ends the copy with an ellipsis. Cutting there cannot split a
// multi-byte character.
std::string quoted(const std::string& text) {
  // Whole UTF-8 sequences only: continuation bytes are 10xxxxxx.
  std::string cut;
  std::size_t chars = 0;
  for (char c : text) {
    bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts && ++chars > kShownTextChars) return "\"" + cut + "...\"";
    // Line breaks become spaces so that a finding stays on one line.
    cut += c == '\n' || c == '\r' ? ' ' : c;
  }
  return "\"" + cut + "\"";
}

}  // namespace

// A child is visited before its own children, and `root` itself is not visited. An object that is
// no container ends the recursion.
void ScreenObjects::each(const platform::DisplayObject& root,
                         const std::function<void(const platform::DisplayObjectPtr&)>& visit) {
  const auto* box = root.asContainer();
  if (!box) return;
  for (const auto& child : box->children()) {
    visit(child);
    each(*child, visit);
  }
}

// A mask lends its shape to another object and is not content itself, so anything at or below a
// mask counts as not shown.
bool ScreenObjects::shown(const platform::DisplayObject& object) {
  for (const platform::DisplayObject* o = &object; o; o = o->parent().get())
    if (!o->visible() || o->isMask()) return false;
  // Opacity multiplies down the tree: a 0.05 object in a 0.1 parent comes to 0.005 and is hidden,
  // though neither value is below the limit alone.
  return object.concatenatedColorTransform().alphaMultiplier > kMostlyTransparent;
}

platform::Rectangle ScreenObjects::stageRect(const platform::Stage& stage) {
  return {0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
}

// The first cut found is taken as it is and later ones intersect it: a scrollRect spanning x 0 to
// 100 and a mask spanning 50 to 200 leave 50 to 100. No value means nothing cuts the object, which
// differs from an empty rectangle, where the cuts leave nothing.
std::optional<platform::Rectangle> ScreenObjects::cut(const platform::DisplayObject& object) {
  std::optional<platform::Rectangle> area;
  auto narrow = [&](const platform::Rectangle& by) { area = area ? area->intersection(by) : by; };
  for (const platform::DisplayObject* o = &object; o; o = o->parent().get()) {
    if (o->scrollRect()) narrow(o->concatenatedMatrix().transformRect(*o->scrollRect()));
    // A mask counts by its bounding rectangle, so a round mask cuts like the box around it.
    if (auto mask = o->mask()) narrow(mask->getBounds(nullptr));
  }
  return area;
}

bool ScreenObjects::inViewport(const platform::DisplayObject& object,
                               const platform::Stage& stage) {
  auto area = cut(object);
  // On an 800x600 stage, a cut covering all of 800x600 hides no more than the screen's edge does
  // and gives false; one of 800x500 gives true.
  return area && !area->containsRect(stageRect(stage));
}

platform::Rectangle ScreenObjects::inItsViewport(const platform::DisplayObject& object,
                                                 const platform::Rectangle& area,
                                                 const platform::Stage& stage) {
  // The dereference relies on inViewport being true only when cut() has a value.
  return inViewport(object, stage) ? area.intersection(*cut(object)) : area;
}

platform::Rectangle ScreenObjects::seen(const platform::DisplayObject& object,
                                        const platform::Rectangle& area,
                                        const platform::Stage& stage) {
  auto cutTo = cut(object);
  platform::Rectangle out = area.intersection(stageRect(stage));
  return cutTo ? out.intersection(*cutTo) : out;
}

bool ScreenObjects::reachable(const platform::DisplayObject& object) {
  const auto* io = object.asInteractive();
  if (!io || !io->mouseEnabled()) return false;
  // The walk starts at the parent because an object's own mouseChildren setting concerns its
  // children, not itself.
  for (auto p = object.parent(); p; p = p->parent())
    if (!p->mouseChildren()) return false;
  return true;
}

bool ScreenObjects::tappable(const platform::DisplayObject& object) {
  return object.hasEventListener(platform::MouseEvent::CLICK) ||
         object.hasEventListener(platform::MouseEvent::MOUSE_DOWN) ||
         object.hasEventListener(platform::MouseEvent::MOUSE_UP);
}

// Only this object's own visible flag and cuts are considered, then those of its descendants
// through the recursion. Ancestors are not consulted, so a caller that needs their cuts passes the
// result through seen(), as ScreenTap::find does.
platform::Rectangle ScreenObjects::shownBounds(const platform::DisplayObject& object) {
  if (!object.visible() || object.isMask()) return {};
  platform::Rectangle bounds;
  if (const auto* box = object.asContainer()) {
    if (const auto* drawing = drawingOf(object); drawing && !drawing->empty())
      bounds = object.concatenatedMatrix().transformRect(drawing->bounds(true));
    for (const auto& child : box->children()) bounds = bounds.unionWith(shownBounds(*child));
  } else {
    bounds = object.getBounds(nullptr);
  }
  // The cuts come after the union, so they limit the object's own drawing and its children's
  // bounds alike.
  if (object.scrollRect())
    bounds = bounds.intersection(object.concatenatedMatrix().transformRect(*object.scrollRect()));
  if (auto mask = object.mask()) bounds = bounds.intersection(mask->getBounds(nullptr));
  return bounds;
}

platform::Rectangle ScreenObjects::laidOutText(const platform::TextField& text) {
  return text.concatenatedMatrix().transformRect(text.textBounds());
}

// The box is applied in local units before the transform: lines running from x 2 to 132 in a box
// 100 wide keep 2 to 100, whatever the field's scale.
platform::Rectangle ScreenObjects::shownText(const platform::TextField& text) {
  platform::Rectangle box{0, 0, text.boxWidth(), text.boxHeight()};
  return text.concatenatedMatrix().transformRect(text.textBounds().intersection(box));
}

platform::Rectangle ScreenObjects::inkOfText(const platform::TextField& text) {
  auto picture = text.picture();
  if (!picture) return {};
  // The edges start inside out, so the first ink pixel sets all four, and `right` still at -1
  // after the scan means there was no ink.
  int left = picture->width(), top = picture->height(), right = -1, bottom = -1;
  const auto& px = picture->pixels();
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      // Alpha is the top byte of each pixel, and ink begins at 0x21.
      if ((px[static_cast<std::size_t>(y) * picture->width() + x] >> 24) <= kInkAlpha) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Both end pixels belong to the ink, hence the +1: columns 3 to 7 are 5 wide.
  return text.concatenatedMatrix().transformRect(
      {double(left), double(top), double(right - left + 1), double(bottom - top + 1)});
}

platform::Rectangle ScreenObjects::textRoom(const platform::TextField& text) {
  double g = platform::TextField::GUTTER;
  return {g, g, text.boxWidth() - 2 * g, text.boxHeight() - 2 * g};
}

// The square root of the determinant is the geometric mean of the two scales: size 20 stretched by
// 2 across and 0.5 down stays 20, while doubled both ways it is 40. The absolute value keeps
// mirrored text positive, and a format without a size counts as 12.
double ScreenObjects::shownTextSize(const platform::TextField& text) {
  double size = text.getTextFormat().size.value_or(12);
  return size * std::sqrt(std::abs(text.concatenatedMatrix().determinant()));
}

bool ScreenObjects::hasText(const platform::TextField& text) {
  const std::string t = text.text();
  return std::any_of(t.begin(), t.end(),
                     [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

double ScreenObjects::paintAt(const platform::DisplayObject& object,
                              const platform::Point& global) {
  double opacity = object.concatenatedColorTransform().alphaMultiplier;
  if (const auto* bitmap = dynamic_cast<const platform::Bitmap*>(&object)) {
    const auto& data = bitmap->bitmapData();
    if (!data) return 0;
    platform::Point local = object.globalToLocal(global);
    // Floor rather than a plain cast, since a cast would turn -0.4 into pixel 0 instead of -1.
    auto px = data->getPixel32(static_cast<int>(std::floor(local.x)),
                               static_cast<int>(std::floor(local.y)));
    // The pixel is read from the bitmap's data before any colour transform, so opacity is
    // multiplied in here: alpha 128 at opacity 0.5 gives about 0.25.
    return opacity * static_cast<double>(px >> 24) / 255.0;
  }
  const auto* drawing = drawingOf(object);
  if (!drawing || drawing->empty()) return 0;
  // The drawing is rendered into a single transparent pixel, with the stage point shifted onto
  // that pixel's corner. The colour transform goes in with the render state, so the alpha read
  // back already includes the opacity and must not be multiplied again.
  platform::BitmapData probe(1, 1, true, 0);
  platform::BitmapRenderer renderer(probe);
  drawing->render(renderer, platform::RenderState{
                                platform::Matrix::translation(-global.x, -global.y) *
                                    object.concatenatedMatrix(),
                                object.concatenatedColorTransform(), platform::BlendMode::Normal});
  return static_cast<double>(probe.getPixel32(0, 0) >> 24) / 255.0;
}

// Works for either separator: `views::TopItem` and `views.TopItem` both give `TopItem`, and a name
// without one is returned whole.
std::string ScreenObjects::simpleClass(const platform::DisplayObject& object) {
  std::string name = object.className();
  auto cut = name.find_last_of(":.");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string ScreenObjects::describe(const platform::DisplayObject& object) {
  std::vector<std::string> parts;
  // The walk stops at the object that has no parent, so the root is left out of the path. Parts
  // are gathered from the object upward and joined in reverse below.
  for (const platform::DisplayObject* o = &object; o && o->parent(); o = o->parent().get()) {
    // Unnamed plain containers between (the panes views keep their children in) say nothing.
    std::string cls = simpleClass(*o);
    if (o != &object && o->name().empty() && cls == "Sprite") continue;
    parts.push_back(cls + (o->name().empty() ? "" : "[" + o->name() + "]"));
  }
  // Reached when the object itself has no parent; its class alone then serves as the path.
  if (parts.empty()) parts.push_back(simpleClass(object));
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  if (const auto* text = dynamic_cast<const platform::TextField*>(&object)) {
    // A password is named by its length, as the field shows it.
    if (text->displayAsPassword())
      return path + " (password of " + std::to_string(text->length()) + ")";
    return path + " " + quoted(text->text());
  }
  // Sizes are given for leaves only, in stage units rounded to whole numbers.
  if (!object.asContainer()) {
    auto b = object.getBounds(nullptr);
    path += " " + std::to_string(static_cast<int>(std::lround(b.width))) + "x" +
            std::to_string(static_cast<int>(std::lround(b.height)));
  }
  return path;
}

bool ScreenObjects::holds(const platform::DisplayObject& ancestor,
                          const platform::DisplayObject& object) {
  for (const platform::DisplayObject* o = &object; o; o = o->parent().get())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace testsupport
