/*
 * Finds a stage point where the hit test lands on a given object and sends pointer input there.
 * The object's bounds are narrowed to what can be seen, sample points are tried in turn, and the
 * first one that reaches the object is kept; a tap is injected only if there is one. Points stay
 * in stage space until injection, when stageToWindow converts them to the window coordinates the
 * input calls take.
 */
#include "support/ScreenTap.h"

#include <cmath>
#include <vector>

#include "support/ScreenObjects.h"

namespace testsupport {

namespace {

std::string point(const platform::Point& p) {
  return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// The centre, then ever finer grids over the area.
std::vector<platform::Point> candidates(const platform::Rectangle& area) {
  std::vector<platform::Point> out{{area.x + area.width / 2, area.y + area.height / 2}};
  // Points sit at cell centres, never on an edge: over a width of 100 the grid of 5 tries 10, 30,
  // 50, 70 and 90. With the centre that makes at most 147 hit tests.
  for (int n : {5, 11}) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        out.push_back({area.x + area.width * (i + 0.5) / n, area.y + area.height * (j + 0.5) / n});
  }
  return out;
}

}  // namespace

bool ScreenTap::reaches(platform::Stage& stage, const platform::Point& at,
                        const platform::DisplayObject& object) {
  auto target = stage.targetAt(at);
  // A hit on a descendant counts, so a button is reached through the label inside it.
  return target && ScreenObjects::holds(object, *target);
}

ScreenTap::Result ScreenTap::find(platform::Stage& stage, const platform::DisplayObject& object) {
  Result r;
  std::string name = ScreenObjects::describe(object);
  if (object.stage().get() != &stage) {
    r.why = name + " is not on the stage";
    return r;
  }
  if (!ScreenObjects::shown(object)) {
    r.why = name + " is not shown";
    return r;
  }
  // shownBounds knows nothing of the cuts above the object, so seen() adds those and the stage's
  // edge.
  platform::Rectangle area = ScreenObjects::seen(object, ScreenObjects::shownBounds(object), stage);
  if (area.isEmpty()) {
    r.why = name + " shows nowhere on the stage";
    return r;
  }
  for (const auto& p : candidates(area)) {
    if (!reaches(stage, p, object)) continue;
    r.tapped = true;
    r.at = p;
    return r;
  }
  platform::Point centre{area.x + area.width / 2, area.y + area.height / 2};
  auto target = stage.targetAt(centre);
  r.why = "no point of " + name + " takes a tap: at its centre " + point(centre) +
          " a tap reaches " + (target ? ScreenObjects::describe(*target) : std::string("nothing"));
  // A target without a parent is the root. It has to be tested first, because the root also holds
  // the object and would otherwise be reported as a container keeping its children's taps.
  if (target && !target->parent())
    r.why += ": nothing there takes the pointer";
  else if (target && ScreenObjects::holds(*target, object))
    r.why += ", which keeps its children's taps";
  else if (target)
    r.why += ", which lies on top of it";
  return r;
}

void ScreenTap::tapAt(platform::Stage& stage, const platform::Point& at) {
  platform::Point window = stage.stageToWindow().transformPoint(at);
  stage.injectMouseDown(window.x, window.y);
  stage.injectMouseUp(window.x, window.y);
}

void ScreenTap::swipe(platform::Stage& stage, const platform::Point& from,
                      const platform::Point& to, int steps, const std::function<void()>& between) {
  // The transform is read anew for each point, so a change made while `between` runs is followed.
  auto window = [&](const platform::Point& p) { return stage.stageToWindow().transformPoint(p); };
  platform::Point start = window(from);
  stage.injectMouseDown(start.x, start.y);
  // The last move lands on `to`: from x 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100.
  // With 0 steps there is only the press and the release.
  for (int i = 1; i <= steps; ++i) {
    if (between) between();
    platform::Point at =
        window({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    stage.injectMouseMove(at.x, at.y);
  }
  platform::Point end = window(to);
  stage.injectMouseUp(end.x, end.y);
}

ScreenTap::Result ScreenTap::tap(platform::Stage& stage, const platform::DisplayObject& object) {
  Result r = find(stage, object);
  if (r.tapped) tapAt(stage, r.at);
  return r;
}

}  // namespace testsupport
