/*
 * Opens the task list and the achievements wall from the main menu, taps a second tile, closes
 * both and records what they showed. add() queues the steps on a DriverWalk; each begins on the
 * screen the one before left up, so their order matters. The steps look screens up through the
 * navigator when they run and hold the TasksWalk weakly. hold() appends one entry to dump_: the
 * display tree, the role's data, and a summary of the list or wall if that is the open alert.
 */
#include "TasksWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Target = std::function<platform::DisplayObjectPtr()>;
using Stage = std::weak_ptr<platform::Stage>;

constexpr int TASK_ENTRY = 1;
constexpr int HONOR_ENTRY = 9;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

// A screen is up once its pictures are in and no request is waiting.
bool settled(const platform::DisplayObject& screen) {
  return DriverWalk::picturesIn(screen) && vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

// The main screen can exist beneath an open popup, so finding it is not enough after a close
// button's tap: the navigator's alert must be gone too.
bool mainUp() {
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  return main && nav->current() == Navigator::GAME && !nav->alert() && settled(*main);
}

// Null when the open alert is something else, which lets hold() ask for both list and wall and
// record just the one that is up.
std::shared_ptr<item::AlertTaskItem> list() {
  return std::dynamic_pointer_cast<item::AlertTaskItem>(Navigator::getInstance()->alert());
}

std::shared_ptr<item::AlertHonorItem> wall() {
  return std::dynamic_pointer_cast<item::AlertHonorItem>(Navigator::getInstance()->alert());
}

// A button found here may still be on a page of the menu that is not showing; tappable() decides
// that.
platform::DisplayObjectPtr menuButton(int id) {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto& button : main->menu()->buttons())
    if (button->id() == id) return button;
  return nullptr;
}

// Asks find() and leaves the tap itself to tapOn(), so this can serve as a step's check.
bool tappable(const Stage& stage, const platform::DisplayObjectPtr& o) {
  auto s = stage.lock();
  return s && o && testsupport::ScreenTap::find(*s, *o).tapped;
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const Stage& stage, Target target) {
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

// A finger's swipe across the menu to its next page, when the entry's button is not on this one.
std::function<std::string()> pageTo(const Stage& stage, int id) {
  return [stage, id]() -> std::string {
    auto s = stage.lock();
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    auto button = menuButton(id);
    // A missing entry is reported at once, since no swipe could bring it.
    if (!s || !main || !button) return "the menu has no entry " + std::to_string(id);
    // An entry already within reach needs no swipe; the step's check then holds as things stand.
    if (tappable(stage, button)) return "";
    auto menu = main->menu();
    // The swipe runs leftwards at the menu's mid-height, from 80% to 15% of the stage's width: on
    // a stage 1000 wide, from x 800 to x 150. One step makes one swipe, so the entry must be at
    // most one page on.
    double y = menu->y() + menu->height() / 2;
    double w = s->stageWidth();
    testsupport::ScreenTap::swipe(*s, {w * 0.8, y}, {w * 0.15, y}, 4);
    return "";
  };
}

json listSummary(const item::AlertTaskItem& l) {
  json rows = json::array();
  for (const auto& row : l.rows()) {
    const auto& task = row->task();
    // The picture's path is what the row shows and the states are what its task holds, so the two
    // can be compared in the dump.
    rows.push_back({{"id", task->id()},
                    {"picture", row->statePath()},
                    {"state", task->state()},
                    {"tstate", task->tstate()},
                    {"x", row->x()},
                    {"y", row->y()}});
  }
  return {{"rows", rows}, {"pages", l.slider()->count()}, {"dots", l.dots()->count()}};
}

json wallSummary(const item::AlertHonorItem& w) {
  json tiles = json::array();
  // Filters are only counted, not told apart: one on the icon makes the tile grey, one on the tile
  // itself makes it glow.
  for (const auto& tile : w.tiles())
    tiles.push_back({{"id", tile->honor()->id()},
                     {"finished", tile->honor()->finished()},
                     {"grey", !tile->icon()->filters().empty()},
                     {"glow", !tile->filters().empty()},
                     {"x", tile->x()},
                     {"y", tile->y()}});
  json panel = json::array();
  for (const auto& i : w.panel())
    panel.push_back({{"section", i.section},
                     {"line", i.line},
                     {"column", i.column},
                     {"text", i.text},
                     {"number", i.number},
                     {"sheet", i.sheet}});
  // A selected id of 0 stands for no selected tile.
  return {{"tiles", tiles},
          {"selected", w.selected() ? w.selected()->honor()->id() : 0},
          {"pages", w.slider()->count()},
          {"panel", panel},
          {"height", w.height()}};
}

}  // namespace

TasksWalk::TasksWalk(Node node) : node_(std::move(node)) {}

bool TasksWalk::wanted() {
  // An unset variable gives a null pointer, which must be ruled out before a string_view is built
  // from it. The value must match exactly.
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "tasks";
}

json TasksWalk::roleOf() {
  // Null entries of either list are left out, so these arrays can be shorter than the role's own
  // lists.
  json tasks = json::array();
  for (const auto& task : role()->tasks()->list())
    if (task)
      tasks.push_back({{"id", task->id()}, {"state", task->state()}, {"tstate", task->tstate()}});
  json honors = json::array();
  for (const auto& honor : role()->honors()->list())
    if (honor)
      honors.push_back({{"id", honor->id()},
                        {"state", honor->state()},
                        {"count", honor->count()},
                        {"page", honor->page()},
                        {"sort", honor->sort()},
                        {"finished", honor->finished()}});
  return {{"tasks", tasks}, {"honors", honors}, {"level", role()->fun()->key()}};
}

void TasksWalk::hold(const std::string& name, const platform::DisplayObject& screen) {
  // Tree and role are read in one call, so the dump shows a screen beside the data held at that
  // moment.
  json held = {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}};
  if (auto l = list()) held["list"] = listSummary(*l);
  if (auto w = wall()) held["wall"] = wallSummary(*w);
  dump_.push_back(std::move(held));
}

void TasksWalk::add(const std::shared_ptr<TasksWalk>& self, DriverWalk& walk, const Stage& stage) {
  // The walk keeps the lambdas, so a strong pointer here would keep this object alive with it.
  // Once the object is gone, holding a screen does nothing.
  std::weak_ptr<TasksWalk> me = self;
  // `screen` is asked when the step's callback runs. The shared pointer it looks up is dropped
  // before hold() reads the raw one, so the popup must still be owned elsewhere, as an open alert
  // is.
  auto holdAs = [me](std::string name, std::function<const platform::DisplayObject*()> screen) {
    return [me, name = std::move(name), screen = std::move(screen)] {
      auto w = me.lock();
      if (const auto* o = screen(); w && o) w->hold(name, *o);
    };
  };
  // A list without rows does not count as up, so a role with no tasks to show cannot pass this
  // step.
  auto listUp = [] {
    auto l = list();
    return l && !l->rows().empty() && settled(*l);
  };
  auto wallUp = [] {
    auto w = wall();
    return w && !w->tiles().empty() && settled(*w);
  };

  // Turns the page in a step of its own, so that the tap in the next step is made only when the
  // button can be hit.
  walk.add(
      {"", pageTo(stage, TASK_ENTRY), [stage] { return tappable(stage, menuButton(TASK_ENTRY)); }});
  walk.add({"task list", tapOn(stage, [] { return menuButton(TASK_ENTRY); }), listUp,
            holdAs("task list", [] { return list().get(); })});
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto l = list();
                    return l ? platform::DisplayObjectPtr(l->closeButton()) : nullptr;
                  }),
            mainUp});
  // The menu may still be on the page of the task entry, so this entry gets its own page turn.
  walk.add({"", pageTo(stage, HONOR_ENTRY),
            [stage] { return tappable(stage, menuButton(HONOR_ENTRY)); }});
  walk.add({"achievements wall", tapOn(stage, [] { return menuButton(HONOR_ENTRY); }), wallUp,
            holdAs("wall", [] { return wall().get(); })});
  walk.add({"achievements wall, a second tile",
            tapOn(stage,
                  [] {
                    auto w = wall();
                    return w && w->tiles().size() > 1 ? platform::DisplayObjectPtr(w->tiles()[1])
                                                      : nullptr;
                  }),
            [wallUp] {
              // The wall was up before the tap, so the check also wants the selection to have
              // moved to tile 1. wallUp() goes first because it rules out a null wall before `w`
              // is used.
              auto w = wall();
              return wallUp() && w->selected() == w->tiles()[1];
            },
            [me, holdAs] {
              // holdAs() only builds the callback; the last pair of parentheses runs it. reached_
              // is set afterwards, so a true reached() means this screen was already offered to
              // the dump.
              holdAs("wall, second tile", [] { return wall().get(); })();
              if (auto w = me.lock()) w->reached_ = true;
            }});
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto w = wall();
                    return w ? platform::DisplayObjectPtr(w->closeButton()) : nullptr;
                  }),
            mainUp});
}
