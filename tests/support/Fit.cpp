#include "support/Fit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "platform/display/BitmapData.h"
#include "support/ScreenObjects.h"

namespace testsupport {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr double kSlack = 0.5;
// A row of ink past an edge is the smoothing of a glyph's edge.
constexpr double kInkSlack = 1;
// A panel's edge may be a pixel off its picture's.
constexpr double kPanelSlack = 1;
// An overlap of a pixel is two neighbours touching.
constexpr double kTouch = 1;
// Tap areas this much of the stage take a tap anywhere (a modal backdrop, a tap-to-close box).
constexpr double kCatchAll = 0.8;
// What counts as painted: a pixel this opaque, and a surface painting the text's centre so.
constexpr std::uint32_t kPaintedAlpha = 16;
constexpr double kSurface = 0.25;

std::string px(double v) {
  return std::to_string(static_cast<int>(std::lround(v)));
}

std::string rect(const platform::Rectangle& r) {
  return px(r.width) + "x" + px(r.height) + " at (" + px(r.x) + "," + px(r.y) + ")";
}

// How far `inner` reaches past each edge of `outer`, e.g. "right 85 px"; empty when inside.
std::string overhang(const platform::Rectangle& inner, const platform::Rectangle& outer,
                     double slack) {
  std::string out;
  auto side = [&](const char* name, double by) {
    if (by > slack) out += std::string(out.empty() ? "" : ", ") + name + " " + px(by) + " px";
  };
  side("left", outer.x - inner.x);
  side("top", outer.y - inner.y);
  side("right", inner.right() - outer.right());
  side("bottom", inner.bottom() - outer.bottom());
  return out;
}

// The child of the popup layer that holds the object.
const platform::DisplayObject* popupHolding(const platform::DisplayObjectContainer* layer,
                                            const platform::DisplayObject& object) {
  if (!layer) return nullptr;
  for (const platform::DisplayObject* o = &object; o && o->parent(); o = o->parent().get())
    if (o->parent().get() == layer) return o;
  return nullptr;
}

// A backdrop is as large as the stage or larger, and cut by its edges on purpose.
bool isBackdrop(const platform::Rectangle& area, const platform::Rectangle& stage) {
  platform::Rectangle inner = stage;
  inner.inflate(-kPanelSlack, -kPanelSlack);
  return area.containsRect(inner);
}

// An object drawn alone over an area of the stage (as far as a stage around it), to tell where
// it paints past the stage's edges.
class Alone {
 public:
  Alone(platform::DisplayObject& object, const platform::Rectangle& area,
        const platform::Rectangle& stage)
      : stage_(stage) {
    platform::Rectangle reach = stage;
    reach.inflate(stage.width, stage.height);
    platform::Rectangle bounds = area.intersection(reach);
    left_ = std::floor(bounds.x);
    top_ = std::floor(bounds.y);
    int w = std::max(1, static_cast<int>(std::ceil(bounds.right()) - left_));
    int h = std::max(1, static_cast<int>(std::ceil(bounds.bottom()) - top_));
    picture_ = std::make_unique<platform::BitmapData>(w, h, true, 0);
    picture_->draw(object,
                   platform::Matrix::translation(-left_, -top_) * object.concatenatedMatrix());
  }

  // Some pixel of the area outside the stage is painted.
  bool paintsOutside(const platform::Rectangle& area) const {
    platform::Rectangle part =
        area.intersection({left_, top_, double(picture_->width()), double(picture_->height())});
    for (int y = static_cast<int>(std::floor(part.y));
         y < static_cast<int>(std::ceil(part.bottom())); ++y)
      for (int x = static_cast<int>(std::floor(part.x));
           x < static_cast<int>(std::ceil(part.right())); ++x)
        if (!stage_.contains(x + 0.5, y + 0.5) &&
            (picture_->getPixel32(x - static_cast<int>(left_), y - static_cast<int>(top_)) >> 24) >
                kPaintedAlpha)
          return true;
    return false;
  }

 private:
  platform::Rectangle stage_;
  double left_ = 0;
  double top_ = 0;
  std::unique_ptr<platform::BitmapData> picture_;
};

}  // namespace

platform::DisplayObjectPtr Fit::panelOf(const platform::Stage& stage,
                                        const platform::TextField& text,
                                        std::optional<platform::Rectangle> seen) {
  platform::Rectangle shown = seen ? *seen : ScreenObjects::inkOfText(text);
  if (shown.isEmpty()) shown = ScreenObjects::shownText(text);
  platform::Point centre{shown.x + shown.width / 2, shown.y + shown.height / 2};
  // What lies under the point, in drawing order: what comes before the text is beneath it.
  auto under = stage.getObjectsUnderPoint(centre);
  auto own = std::find_if(under.begin(), under.end(),
                          [&](const platform::DisplayObjectPtr& o) { return o.get() == &text; });
  if (own == under.end()) return nullptr;
  platform::DisplayObjectPtr surface;
  for (auto it = std::make_reverse_iterator(own); it != under.rend() && !surface; ++it) {
    const auto& o = *it;
    if (dynamic_cast<const platform::TextField*>(o.get())) continue;
    if (!ScreenObjects::shown(*o)) continue;
    if (ScreenObjects::paintAt(*o, centre) >= kSurface) surface = o;
  }
  if (!surface || ScreenObjects::holds(*surface, text)) return surface;
  // The surface taken whole: the child of the nearest container holding both that holds it.
  platform::DisplayObjectPtr panel = surface;
  for (auto p = surface->parent(); p; p = p->parent()) {
    if (ScreenObjects::holds(*p, text)) return panel;
    panel = p;
  }
  return surface;
}

std::vector<ScreenFinding> Fit::texts(
    const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
    const platform::DisplayObjectContainer* popupLayer, const std::string& screen) {
  std::vector<ScreenFinding> found;
  platform::Rectangle stageArea = ScreenObjects::stageRect(stage);
  for (const auto& t : texts) {
    auto add = [&](std::string detail) {
      found.push_back({"fit", screen, ScreenObjects::describe(*t), std::move(detail)});
    };
    platform::Rectangle laid = t->textBounds();
    platform::Rectangle room = ScreenObjects::textRoom(*t);
    if (std::string past = overhang(laid, room, kSlack); !past.empty())
      add("cut by its field: its lines take " + px(laid.width) + "x" + px(laid.height) +
          ", the field shows " + px(room.width) + "x" + px(room.height) + " (" + past + ")");
    // Past the stage's edge and past its panel count what it inks.
    platform::Rectangle shown =
        ScreenObjects::inItsViewport(*t, ScreenObjects::inkOfText(*t), stage);
    if (shown.isEmpty()) continue;
    if (std::string past = overhang(shown, stageArea, kInkSlack); !past.empty()) {
      add("lies outside the stage: " + rect(shown) + " (" + past + ")");
      continue;
    }
    auto panel = panelOf(stage, *t, shown);
    const auto* popup = popupHolding(popupLayer, *t);
    if (popup && (!panel || !ScreenObjects::holds(*popup, *panel))) {
      add("sits on no panel of its popup" +
          (panel ? " (on " + ScreenObjects::describe(*panel) + ")" : std::string()));
      continue;
    }
    if (!panel) continue;
    if (std::string past = overhang(shown, ScreenObjects::shownBounds(*panel), kPanelSlack);
        !past.empty())
      add("reaches past the panel it sits on, " + ScreenObjects::describe(*panel) + " (" + past +
          ")");
  }
  return found;
}

std::vector<ScreenFinding> Fit::taps(const platform::Stage& stage, const std::string& screen) {
  struct Tap {
    platform::DisplayObjectPtr object;
    platform::Rectangle area;
  };
  std::vector<Tap> taps;
  platform::Rectangle stageArea = ScreenObjects::stageRect(stage);
  double stageSize = stageArea.width * stageArea.height;
  ScreenObjects::each(stage, [&](const platform::DisplayObjectPtr& o) {
    if (!ScreenObjects::tappable(*o) || !ScreenObjects::reachable(*o) || !ScreenObjects::shown(*o))
      return;
    platform::Rectangle area = ScreenObjects::seen(*o, ScreenObjects::shownBounds(*o), stage);
    if (area.isEmpty() || area.width * area.height >= kCatchAll * stageSize) return;
    taps.push_back({o, area});
  });
  std::vector<ScreenFinding> found;
  for (std::size_t i = 0; i < taps.size(); ++i) {
    for (std::size_t j = i + 1; j < taps.size(); ++j) {
      const auto& a = taps[i];
      const auto& b = taps[j];
      if (ScreenObjects::holds(*a.object, *b.object) || ScreenObjects::holds(*b.object, *a.object))
        continue;
      platform::Rectangle both = a.area.intersection(b.area);
      if (both.width <= kTouch || both.height <= kTouch) continue;
      found.push_back(
          {"fit", screen, ScreenObjects::describe(*b.object),
           "takes taps over " + ScreenObjects::describe(*a.object) + ": " + rect(both)});
    }
  }
  return found;
}

std::vector<ScreenFinding> Fit::popups(const platform::Stage& stage,
                                       const platform::DisplayObjectContainer& popupLayer,
                                       const std::string& screen) {
  std::vector<ScreenFinding> found;
  platform::Rectangle stageArea = ScreenObjects::stageRect(stage);
  for (const auto& popup : popupLayer.children()) {
    if (!ScreenObjects::shown(*popup)) continue;
    platform::Rectangle bounds = ScreenObjects::shownBounds(*popup);
    if (overhang(bounds, stageArea, kSlack).empty()) continue;
    bool named = false;
    ScreenObjects::each(*popup, [&](const platform::DisplayObjectPtr& o) {
      if (o->asContainer() || !ScreenObjects::shown(*o)) return;
      platform::Rectangle area =
          ScreenObjects::inItsViewport(*o, ScreenObjects::shownBounds(*o), stage);
      std::string past = overhang(area, stageArea, kSlack);
      if (past.empty() || isBackdrop(area, stageArea)) return;
      if (!Alone(*o, area, stageArea).paintsOutside(area)) return;
      named = true;
      found.push_back(
          {"fit", screen, ScreenObjects::describe(*o),
           "a popup's piece painted outside the stage: " + rect(area) + " (" + past + ")"});
    });
    // What it paints beyond its pieces (a drawing of its own).
    if (!named && !isBackdrop(bounds, stageArea) &&
        Alone(*popup, bounds, stageArea).paintsOutside(bounds))
      found.push_back({"fit", screen, ScreenObjects::describe(*popup),
                       "the popup paints outside the stage: " + rect(bounds)});
  }
  return found;
}

std::vector<ScreenFinding> Fit::screens(const platform::Stage& stage,
                                        const platform::DisplayObjectContainer* popupLayer,
                                        const std::string& screen) {
  std::vector<ScreenFinding> found;
  platform::Rectangle stageArea = ScreenObjects::stageRect(stage);
  ScreenObjects::each(stage, [&](const platform::DisplayObjectPtr& o) {
    if (o->asContainer() || dynamic_cast<const platform::TextField*>(o.get())) return;
    if (popupLayer && ScreenObjects::holds(*popupLayer, *o)) return;
    if (!ScreenObjects::shown(*o)) return;
    platform::Rectangle area =
        ScreenObjects::inItsViewport(*o, ScreenObjects::shownBounds(*o), stage);
    std::string past = overhang(area, stageArea, kSlack);
    if (past.empty() || isBackdrop(area, stageArea)) return;
    if (!Alone(*o, area, stageArea).paintsOutside(area)) return;
    found.push_back(
        {"fit", screen, ScreenObjects::describe(*o),
         "a screen's piece painted outside the stage: " + rect(area) + " (" + past + ")"});
  });
  return found;
}

std::vector<ScreenFinding> Fit::check(const platform::Stage& stage,
                                      const std::vector<std::shared_ptr<platform::TextField>>& list,
                                      const platform::DisplayObjectContainer* popupLayer,
                                      const std::string& screen) {
  auto found = texts(stage, list, popupLayer, screen);
  auto more = taps(stage, screen);
  found.insert(found.end(), more.begin(), more.end());
  if (popupLayer) {
    more = popups(stage, *popupLayer, screen);
    found.insert(found.end(), more.begin(), more.end());
  }
  more = screens(stage, popupLayer, screen);
  found.insert(found.end(), more.begin(), more.end());
  return found;
}

}  // namespace testsupport
