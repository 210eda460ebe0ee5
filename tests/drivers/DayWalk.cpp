/*
 * Plays a whole day of the game in one run, or its contest in a later one, by lining up the other
 * walks and its own steps on a single DriverWalk. Many steps depend on what the server has done,
 * so their callbacks look at the screen and the replies and then add the steps that fit; this
 * relies on such steps being played before those already queued. Between parts the walk returns to
 * the bare main screen, from which the next part starts. A listener keeps the replies to claims
 * and wishes, and later steps read them to know what was granted. Whatever cannot be played is
 * recorded as skipped, and the dump gathers the screens, parts, replies and skips.
 */
#include "DayWalk.h"

#include <cstdio>
#include <cstdlib>

#include "DateWalk.h"
#include "FeatureWalks.h"
#include "StudyWalk.h"
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/TaskData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "platform/display/Keyboard.h"
#include "platform/tween/Tweener.h"
#include "support/ScreenObjects.h"
#include "support/ScreenTap.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
namespace ui = cc::vyx::velisse::ui;
using nlohmann::json;
using Stage = FeatureWalk::Stage;
using Step = DriverWalk::Step;
using Target = std::function<platform::DisplayObjectPtr()>;

// These are the ids of the menu's buttons, as menuButton() takes them, not their order on the
// screen.
constexpr int TASK_ENTRY = 1;
constexpr int BAG_ENTRY = 6;
constexpr int SHOP_ENTRY = 7;
constexpr int FRIEND_ENTRY = 8;
constexpr int HONOR_ENTRY = 9;
// Currencies by type: cash, gold, crystal, magic, honour.
constexpr int CURRENCIES = 5;
// A date of the day's server lasts seconds; its end is waited for that long at most.
constexpr std::chrono::seconds DATE_WAIT{90};
// The contest opens some time after the player was made; the later start waits that long at most.
constexpr std::chrono::seconds CONTEST_WAIT{240};
// Swipes the menu may take to bring an entry into its window.
constexpr int MENU_SWIPES = 4;
// Frames a list stands unchanged with no request waiting before its rows are tapped.
constexpr int LIST_STEADY_FRAMES = 30;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

std::shared_ptr<Navigator> nav() {
  return Navigator::getInstance();
}

bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

// A screen is up once its pictures are in and no request is waiting.
bool settled(const platform::DisplayObject& screen) {
  // A request in flight can still change what is shown, so loaded pictures alone do not make a
  // screen ready to tap or dump.
  return velisse_test::picturesIn(screen) && idle();
}

template <class T>
std::shared_ptr<T> alertOf() {
  // Null for a popup of another class too, so a condition on this stays false until the expected
  // popup is on top.
  return std::dynamic_pointer_cast<T>(nav()->alert());
}

template <class T>
std::shared_ptr<T> onPopupLayer() {
  auto layer = Navigator::popup();
  // Goes from the last child to the first, so the topmost match is found. Without a layer the
  // index starts at -1 and the result is null.
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto found = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return found;
  return nullptr;
}

// The main screen with nothing over it, at rest.
bool onMainScreen() {
  auto main = ui::MainUI::ui();
  // A box lies on the popup layer and is not seen through alert(), so it is tested apart; without
  // that, a reward box over the main screen would pass for a bare one.
  return main && nav()->ui() == main && nav()->current() == Navigator::GAME && !nav()->alert() &&
         !onPopupLayer<item::AlertWinItem>() && settled(*main);
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const Stage& stage, Target target) {
  // The target is looked up when the step is played, because most of them do not exist when the
  // day is queued. The returned string is empty on success and otherwise says why there was no
  // tap.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

std::function<std::string()> nothing() {
  // For steps that only wait for a condition or only decide what comes next; the empty string
  // counts as a tap made.
  return [] { return std::string(); };
}

Target menuEntry(int id) {
  return [id] { return platform::DisplayObjectPtr(velisse_test::menuButton(id)); };
}

bool tappable(const Stage& stage, const platform::DisplayObjectPtr& o) {
  auto s = stage.lock();
  // False as well when the stage or the object is gone, so the swiping helpers read a missing
  // target as one not yet in view.
  return s && o && testsupport::ScreenTap::find(*s, *o).tapped;
}

bool menuAtRest() {
  auto main = ui::MainUI::ui();
  auto slider = main ? main->menu()->slider() : nullptr;
  // While the layer is dragged or tweened its buttons are moving, and a hit test made now would
  // not hold a moment later.
  return slider && !slider->dragging() && slider->contentLayer() &&
         !platform::Tweener::isTweening(slider->contentLayer());
}

// Swipes the menu a page towards the entry, as a finger does, until it can be tapped.
void bringEntry(DriverWalk& walk, const Stage& stage, int id, int swipes = MENU_SWIPES) {
  // The number of swipes needed is not known beforehand, so this step makes at most one and its
  // callback queues another round if the entry is still out of reach. `walk` is kept by reference
  // and must outlive its steps.
  walk.add({"",
            [stage, id]() -> std::string {
              auto s = stage.lock();
              auto main = ui::MainUI::ui();
              auto button = velisse_test::menuButton(id);
              if (!s || !main || !button) return "the menu has no entry " + std::to_string(id);
              // Already in reach: no swipe, and the callback then adds no further round.
              if (tappable(stage, button)) return "";
              auto menu = main->menu();
              double y = menu->y() + menu->height() / 2;
              double w = s->stageWidth();
              // An entry whose left edge is at or right of the stage's edge lies on this page or a
              // later one, so the finger goes left; a negative x means an earlier page. On a stage
              // 1000 wide the swipe runs from 800 to 150, or from 150 to 800 to go back.
              bool next = button->localToGlobal({0, 0}).x >= 0;
              testsupport::ScreenTap::swipe(*s, {w * (next ? 0.8 : 0.15), y},
                                            {w * (next ? 0.15 : 0.8), y}, 4);
              return "";
            },
            menuAtRest,
            [&walk, stage, id, swipes] {
              // Starting at 4, the rounds go 4, 3, 2, 1 and then stop. An entry still hidden after
              // that is reported by the step that tries to tap it.
              if (swipes > 1 && !tappable(stage, velisse_test::menuButton(id)))
                bringEntry(walk, stage, id, swipes - 1);
            }});
}

// Swipes a page slider a page on, as a finger does, frames passing between its moves, until
// `target` can be tapped.
void bringInto(DriverWalk& walk, const Stage& stage, std::function<item::SlideItemPtr()> slider,
               Target target, double page, double height, int swipes = MENU_SWIPES) {
  static constexpr int MOVES = 4;
  // The slider is fetched afresh on each call, since the popup that owns it may not exist yet when
  // the steps are queued.
  auto atRest = [slider] {
    auto s = slider();
    return s && !s->dragging() && s->contentLayer() &&
           !platform::Tweener::isTweening(s->contentLayer());
  };
  // The press, the moves and the release are separate steps, so the start point and the decision
  // to swipe are shared between them.
  auto from = std::make_shared<platform::Point>();
  auto swiping = std::make_shared<bool>(false);
  // Injected mouse events take window coordinates, while the points kept here are in stage
  // coordinates.
  auto window = [stage](platform::Point p) {
    auto s = stage.lock();
    return s ? s->stageToWindow().transformPoint(p) : p;
  };
  walk.add({"",
            [stage, slider, target, page, height, from, swiping, window]() -> std::string {
              auto s = stage.lock();
              auto over = slider();
              auto o = target();
              if (!s || !over || !o) return "nothing to bring into view";
              *swiping = !tappable(stage, o);
              // With the target already in view the flag stays false, and the move and release
              // steps below do nothing.
              if (!*swiping) return "";
              *from = over->localToGlobal({page * 0.8, height / 2});
              auto at = window(*from);
              s->injectMouseDown(at.x, at.y);
              return "";
            },
            nullptr});
  // The page turns by what the finger moved after the drag began: most of a page.
  for (int k = 1; k <= MOVES + 1; ++k)
    walk.add({"",
              [stage, from, swiping, window, page, k]() -> std::string {
                auto s = stage.lock();
                if (!s || !*swiping) return "";
                // The offset is taken from the press point and not from the previous move, so the
                // path does not depend on how the earlier moves were rounded or handled.
                auto at = window(
                    platform::Point{from->x - page * 0.9 * std::min(k, MOVES) / MOVES, from->y});
                if (k <= MOVES)
                  s->injectMouseMove(at.x, at.y);
                else
                  s->injectMouseUp(at.x, at.y);
                return "";
              },
              k <= MOVES ? std::function<bool()>() : atRest});
  // A separate step looks again once the page has settled, and queues another whole swipe while
  // rounds are left. It swipes towards later pages only, so it has to start on or before the
  // target's page.
  walk.add({"", nothing(), atRest, [&walk, stage, slider, target, page, height, swipes] {
              if (swipes > 1 && !tappable(stage, target()))
                bringInto(walk, stage, slider, target, page, height, swipes - 1);
            }});
}

// A side button of the main screen by the picture it shows ("wish", "awards", "daily_star").
platform::DisplayObjectPtr sideButton(const std::string& picture) {
  auto main = ui::MainUI::ui();
  if (!main) return nullptr;
  // The buttons are told apart by the file name of their up state. The slash and the dot make it a
  // match of the whole name: "wish" finds "/wish.png" but not "/wish_big.png".
  for (const auto* column : {&main->leftColumn(), &main->rightColumn()})
    for (const auto& button : *column) {
      const auto* b = dynamic_cast<const item::Button*>(button.get());
      // Buttons whose up state is not an image, or whose image does not come from an asset entry,
      // are passed over.
      const auto* up = b ? dynamic_cast<const item::Image*>(b->upState().get()) : nullptr;
      const auto* entry =
          up ? std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&up->source()) : nullptr;
      if (entry && *entry && (*entry)->path().find("/" + picture + ".") != std::string::npos)
        return button;
    }
  return nullptr;
}

platform::DisplayObjectPtr contestButton() {
  auto main = ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto* column : {&main->leftColumn(), &main->rightColumn()})
    for (const auto& button : *column)
      if (std::dynamic_pointer_cast<item::PlayItem>(button)) return button;
  return nullptr;
}

// What is open on top, a popup or a box, with no request waiting.
bool somethingUp() {
  auto top = nav()->alert();
  auto box = onPopupLayer<item::AlertWinItem>();
  // The box is examined first because it lies over the popup. With no box, the first test has made
  // sure that `top` is not null.
  return (top || box) && idle() && settled(box ? *box : *top);
}

// The first button inside `o` whose picture is a close button's, for a popup the day does not
// know by its class.
platform::DisplayObjectPtr closePictureIn(const platform::DisplayObjectPtr& o) {
  // An object is tested before its children, so the outermost matching button is returned. A null
  // object fails both casts and gives null.
  if (const auto* b = dynamic_cast<const item::Button*>(o.get())) {
    const auto* up = dynamic_cast<const item::Image*>(b->upState().get());
    const auto* entry =
        up ? std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&up->source()) : nullptr;
    if (entry && *entry && (*entry)->path().find("/close") != std::string::npos) return o;
  }
  // Children are searched in depth from index 0 up, and the search ends at the first match.
  if (auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto found = closePictureIn(box->getChildAt(i))) return found;
  return nullptr;
}

platform::DisplayObjectPtr closeOf(const platform::DisplayObjectPtr& top) {
  // A box is closed by its close button, else by its OK button; one with neither is tapped itself.
  if (auto box = std::dynamic_pointer_cast<item::AlertWinItem>(top)) {
    if (box->closeButton()) return box->closeButton();
    if (box->okButton()) return box->okButton();
    return box;
  }
  // The popups the day closes itself.
  if (auto p = std::dynamic_pointer_cast<item::AlertFriendItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertFriendAddItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertStudyItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertStudyResultItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertDateItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertDateingItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropInfoItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropReplaceItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropUpItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertBagItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertTaskItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertHonorRewardTip>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(top)) return p->closeButton();
  // The search by picture is the last resort. It also answers for a null `top`: the casts above
  // fail, and null comes back, which callers take as nothing to close.
  return closePictureIn(top);
}

// The way a player closes what is on top: its box, else its popup.
platform::DisplayObjectPtr closerOfTop() {
  // The box has to go first, because it covers the popup below it.
  if (auto box = onPopupLayer<item::AlertWinItem>()) return closeOf(box);
  return closeOf(nav()->alert());
}

// What is on top: the box over the popups, else the popup.
platform::DisplayObjectPtr topOfAll() {
  // Must choose in the same order as closerOfTop(), so that what backToMain() remembers is what
  // the tap closes.
  if (auto box = onPopupLayer<item::AlertWinItem>()) return box;
  return nav()->alert();
}

// What a part left open closed, one thing a tap, until the main screen is bare.
void backToMain(DriverWalk& walk, const Stage& stage, int taps = 4) {
  // Remembers what was on top at the tap, weakly, so that the walk does not keep a closed popup
  // alive.
  auto tapped = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
  walk.add({"",
            [stage, tapped]() -> std::string {
              // Already bare: nothing is tapped, and the condition below holds at once.
              if (onMainScreen()) return "";
              *tapped = topOfAll();
              return tapOn(stage, closerOfTop)();
            },
            [tapped] {
              auto top = topOfAll();
              // The tap has worked when the main screen is bare or something else has come to the
              // top. With a box over a popup, closing the box brings up the popup, which differs
              // from the remembered object, so the step ends and the next round closes the popup.
              return onMainScreen() || (top && top != tapped->lock() && somethingUp());
            },
            [&walk, stage, taps] {
              // One round closes one thing, so the default of 4 clears up to four layers. If more
              // remain, the walk simply goes on to the next step.
              if (!onMainScreen() && taps > 1) backToMain(walk, stage, taps - 1);
            }});
}

std::shared_ptr<ui::InfoUI> infoScreen() {
  return std::dynamic_pointer_cast<ui::InfoUI>(nav()->ui());
}

bool onInfo() {
  auto info = infoScreen();
  // busy() is tested as well as the requests, so that the screen's slots are not tapped while it
  // is still at work.
  return info && !info->busy() && !nav()->alert() && !onPopupLayer<item::AlertWinItem>() &&
         settled(*info);
}

json cellsOf(const item::PropGrid& grid) {
  json out = json::array();
  // Cells without a prop are left out; the index written is the prop's own and not the cell's
  // place.
  for (const auto& cell : grid.cells())
    if (const auto& prop = cell->prop())
      out.push_back({{"index", prop->oid()}, {"id", prop->id()}, {"checked", cell->checked()}});
  return out;
}

// The commands whose replies the day keeps: the achievements' and the login gift's claims, the
// wish.
bool heardCommand(int cmd) {
  // Only the achievement claim is read again by later steps here; the other two are kept for the
  // dump.
  return cmd == Command::REWARD_ACHIEVE_KEY || cmd == Command::DAILY_REWARD_KEY ||
         cmd == Command::WISH_KEY;
}

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one give the same empty string.
  return value ? value : "";
}

}  // namespace

DayWalk::DayWalk(Node node, bool contest) : node_(std::move(node)), contest_(contest) {}

json DayWalk::roleOf() {
  const auto& r = role();
  json money = json::object();
  // Types run from 1 to 5, and the keys are strings because json object keys have to be.
  for (int type = 1; type <= CURRENCIES; ++type)
    money[std::to_string(type)] = r->bag()->currency()->getCurrency(type)->value();
  json bag = json::object();
  for (const auto& prop : r->bag()->list()->list()) {
    if (!prop) continue;
    // Props that are not equipment have no level and are written with 0.
    auto piece = std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(prop);
    bag[prop->oid()] = {{"team", prop->type()},   {"id", prop->id()},
                        {"state", prop->state()}, {"locked", prop->locked()},
                        {"count", prop->count()}, {"level", piece ? piece->level() : 0}};
  }
  json girls = json::array();
  for (const auto& girl : r->girls()->list()) {
    if (!girl) continue;
    json abilities = json::object();
    for (const auto& a : girl->ability()->getAbilitys())
      if (a) abilities[std::to_string(a->type())] = {{"value", a->value()}, {"own", a->ovalue()}};
    json pieces = json::array();
    for (const auto& piece : girl->equips())
      if (piece) pieces.push_back(piece->oid());
    girls.push_back({{"id", girl->id()}, {"abilities", abilities}, {"pieces", pieces}});
  }
  // Tasks and achievements by id: the server lists them in an order of its own.
  std::map<int, json> tasks;
  // The map sorts by id, so a list that arrives as 7, 3, 5 is dumped as 3, 5, 7 and two dumps can
  // be compared entry by entry.
  for (const auto& task : r->tasks()->list())
    if (task)
      tasks[task->id()] = {
          {"id", task->id()}, {"state", task->state()}, {"tstate", task->tstate()}};
  std::map<int, json> honors;
  for (const auto& honor : r->honors()->list())
    if (honor)
      honors[honor->id()] = {{"id", honor->id()},
                             {"state", honor->state()},
                             {"count", honor->count()},
                             {"finished", honor->finished()}};
  auto listed = [](const std::map<int, json>& byId) {
    json out = json::array();
    // Turned back into an array, since the id is already inside each entry.
    for (const auto& [id, entry] : byId) out.push_back(entry);
    return out;
  };
  return {
      {"funKey", Common::getFunKey()}, {"currency", money},       {"bag", bag}, {"girls", girls},
      {"tasks", listed(tasks)},        {"honors", listed(honors)}};
}

void DayWalk::hold(const std::string& name, const platform::DisplayObject& screen, json shown) {
  // Tree, role and command data are taken in one go, so that they belong to the same moment.
  json held = {{"screen", name},
               {"class", testsupport::ScreenObjects::simpleClass(screen)},
               {"tree", node_(screen)},
               {"role", roleOf()},
               {"reply", cc::vyx::velisse::Command::data().toJson()}};
  // The key is left out when a step has nothing of its own to show.
  if (!shown.is_null()) held["shown"] = std::move(shown);
  held_.push_back(std::move(held));
}

void DayWalk::skip(const std::string& what, const std::string& why) {
  // Printed at once and also kept for the dump, because a skipped step does not stop the day and
  // would otherwise go unnoticed.
  std::fprintf(stderr, "driver: skipped %s: %s\n", what.c_str(), why.c_str());
  skipped_.push_back({{"step", what}, {"why", why}});
}

void DayWalk::dumped(json& out) const {
  json parts = json::object();
  for (const auto& [name, part] : parts_) {
    json one = json::object();
    // Each part writes into an object of its own, so parts that use the same keys do not overwrite
    // one another.
    part->dumped(one);
    parts[name] = one;
  }
  // The study and the date are not made by FeatureWalks, so they are added by hand, and only if
  // they were played.
  if (!study_.is_null()) parts["study"] = {{"study", study_}};
  if (date_) parts["date"] = {{"walk", date_->dump()}};
  out["walk"] = held_;
  out["day"] = {
      {"parts", parts}, {"replies", *replies_}, {"skipped", skipped_}, {"role", roleOf()}};
}

std::string DayWalk::ended() const {
  // reached_ is set by the closing step of a day or a contest, so a run that stalls anywhere
  // before it is reported as stopped.
  if (!reached_) return "walk-stopped";
  return contest_ ? "contested" : "day-done";
}

void DayWalk::part(const std::string& name, DriverWalk& walk, const Stage& stage) {
  auto made = FeatureWalks::make(name, node_);
  // An unknown name is noted and passed over; the steps queued after it still run.
  if (!made) {
    skip(name, "no walk of that name");
    return;
  }
  // Kept here for dumped() and for the contest's closing step, which asks this part how it ended.
  parts_[name] = made;
  made->add(walk, stage);
}

const json* DayWalk::replyOf(int cmd) const {
  // Searches from the newest reply back, so a command sent twice gives its later reply. The
  // pointer leads into the stored array and may be invalid once another reply is added; use it at
  // once and do not keep it.
  for (auto it = replies_->rbegin(); it != replies_->rend(); ++it)
    if ((*it)["cmd"] == cmd) return &(*it)["reply"];
  return nullptr;
}

void DayWalk::add(DriverWalk& walk, const Stage& stage) {
  // The replies of the claims and the wish, heard before the game's own listener handles them
  // (a higher priority), so that the role kept with each is the one before it.
  std::weak_ptr<json> kept = replies_;
  // The listener holds the replies weakly and so does not prolong their life; after the day is
  // gone it does nothing.
  hearing_ = platform::makeListener([kept](platform::Event& e) {
    const auto* reply = dynamic_cast<const vorn::events::RequestEvent*>(&e);
    auto out = kept.lock();
    if (!reply || !out || !heardCommand(static_cast<int>(reply->cmd()))) return;
    // Parsing without exceptions: a body that is not json comes back as discarded and is not kept.
    auto body = json::parse(reply->data(), nullptr, false);
    if (body.is_discarded()) return;
    out->push_back({{"cmd", reply->cmd()}, {"reply", std::move(body)}, {"before", roleOf()}});
  });
  vorn::net::HttpRequest::getInstance()->addEventListener(vorn::events::RequestEvent::COMPLETE,
                                                          hearing_, false, 1);
  if (contest_)
    addContest(walk, stage);
  else
    addDay(walk, stage);
}

void DayWalk::addDay(DriverWalk& walk, const Stage& stage) {
  // The first step taps nothing and waits for the main screen, from which the parts below set out.
  walk.add({"day: main screen", nothing(), onMainScreen, [this] {
              if (auto main = ui::MainUI::ui()) hold("main screen", *main);
            }});
  part("work", walk, stage);
  backToMain(walk, stage);
  // Has to follow the work part, whose job result is what claims the achievements.
  addAchievementClaim(walk);
  // The contest takes the main screen over once it opens, and on this server stays open: it
  // is played by a later start (day-contest), after every screen of the menu.
  addStudy(walk, stage);
  addDate(walk, stage);
  addBag(walk, stage);
  // A task qualifies on the server by what the player did (a finished job, a friend added), so
  // friends come before the task list and its claim, whose level opens the star.
  addFriends(walk, stage);
  addTasks(walk, stage);
  // Looks for an achievement granted by the claim above, so it cannot come before the work part.
  addClaimedOnTheWall(walk, stage);
  addShop(walk, stage);
  addStar(walk, stage);
  part("ranks", walk, stage);
  // Comes last, because it leaves the quit dialog open over the main screen.
  addQuit(walk, stage);
}

void DayWalk::addContest(DriverWalk& walk, const Stage& stage) {
  walk.add({"day: main screen again", nothing(), onMainScreen, [this] {
              if (auto main = ui::MainUI::ui()) hold("main screen again", *main);
            }});
  // Nothing to tap: the contest's countdown runs out and the main screen shows only it.
  Step opened{"contest open", nothing(),
              [] { return Common::contested() && contestButton() && onMainScreen(); },
              [this] {
                if (auto main = ui::MainUI::ui()) hold("contest open", *main);
              }};
  // The opening is a matter of time and not of a tap, so this step gets a wait of its own.
  opened.within = CONTEST_WAIT;
  walk.add(opened);
  // Its tap takes the contest job: its story, its steps, the show, the podium among the news
  // and the result, closed back to the main screen.
  part("result-contest", walk, stage);
  walk.add({"", nothing(), onMainScreen, [this] {
              auto contest = parts_.find("result-contest");
              // Returning to the main screen is not enough: unless the contest part says
              // "resulted", the run is still reported as stopped.
              reached_ = contest != parts_.end() && contest->second->ended() == "resulted";
              if (auto main = ui::MainUI::ui()) hold("main screen after the contest", *main);
            }});
}

void DayWalk::addStudy(DriverWalk& walk, const Stage& stage) {
  auto screen = stage.lock();
  // The study walk takes the stage itself and not a weak pointer, so without a stage no study
  // steps are queued.
  if (!screen) return;
  StudyWalk::add(walk, screen, [this] {
    // Copied when the study ends, while the result popup is still up to be dumped with it.
    study_ = StudyWalk::dump();
    if (auto result = alertOf<item::AlertStudyResultItem>()) hold("study result", *result);
  });
  // The result's close button, back where the course was chosen from.
  walk.add({"", tapOn(stage, closerOfTop),
            [] { return onMainScreen() || (alertOf<item::AlertStudyItem>() && somethingUp()); }});
  // Closing the result may lead to the study popup or straight to the main screen; in the second
  // case there is nothing left to tap.
  walk.add({"",
            [stage]() -> std::string {
              if (onMainScreen()) return "";
              return tapOn(stage, closerOfTop)();
            },
            onMainScreen});
}

void DayWalk::addDate(DriverWalk& walk, const Stage& stage) {
  auto date = std::make_shared<DateWalk>(node_);
  // The date's steps refer to it weakly. This member keeps it alive after the method returns;
  // without it their callbacks would find nothing and record no screens.
  date_ = date;
  // Start and finish are called directly, because add() would queue just one of them, chosen by an
  // environment variable meant for the separate walk. Sharing one object puts both halves into one
  // dump.
  DateWalk::addStart(date, walk, stage);
  // The date under way closed, then opened again from the menu to be waited out.
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
  DateWalk::addFinish(date, walk, stage);
  // The finish half ends on a newly opened chooser, which is closed here.
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
}

void DayWalk::addBag(DriverWalk& walk, const Stage& stage) {
  // A free piece for a slot she leaves empty, put on from the bag: selected, its detail, its
  // put-on, which steps back to the bag.
  auto spare = [] {
    auto bag = alertOf<item::AlertBagItem>();
    auto girl = role()->girls()->getCurrentGirl();
    if (!bag || !girl) return item::PropItemPtr();
    for (const auto& cell : bag->grid().cells()) {
      auto piece = std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(cell->prop());
      // Free means state 0 and not locked. The type must be 2, 3 or 4 and its slot must be empty:
      // a piece of type 3 is passed over when she already wears something there.
      if (piece && piece->state() == 0 && !piece->locked() && piece->etype() > 1 &&
          piece->etype() <= 4 && !girl->getEquip(piece->etype()))
        return cell;
    }
    return item::PropItemPtr();
  };
  // The piece is remembered by its index, since spare() no longer finds it once it has been put
  // on.
  auto chosen = std::make_shared<std::string>();
  auto bagUp = [] {
    auto bag = alertOf<item::AlertBagItem>();
    return bag && settled(*bag);
  };
  bringEntry(walk, stage, BAG_ENTRY);
  walk.add({"bag: a spare piece", tapOn(stage, menuEntry(BAG_ENTRY)), bagUp, [this, chosen, spare] {
              auto bag = alertOf<item::AlertBagItem>();
              auto cell = spare();
              // Without a spare piece the string stays empty, and the next step stops with
              // "nothing to tap".
              if (bag && cell) *chosen = cell->prop()->oid();
              if (bag) hold("bag", *bag, {{"cells", cellsOf(bag->grid())}, {"spare", *chosen}});
            }});
  walk.add(
      {"", tapOn(stage, [spare] { return platform::DisplayObjectPtr(spare()); }), [bagUp, chosen] {
         auto bag = alertOf<item::AlertBagItem>();
         // The piece must be selected before the next step, because it is the second tap on the
         // same cell that opens the detail. Until the piece is worn, spare() goes on finding the
         // same cell.
         return bagUp() && bag->selected() && bag->selected()->prop()->oid() == *chosen;
       }});
  walk.add({"bag: the spare piece's detail",
            tapOn(stage, [spare] { return platform::DisplayObjectPtr(spare()); }), [] {
              auto detail = alertOf<item::AlertPropInfoItem>();
              // Waits for the button too, as the next step taps it.
              return detail && detail->putOnButton() && settled(*detail);
            }});
  walk.add({"bag: the piece put on",
            tapOn(stage,
                  [] {
                    auto detail = alertOf<item::AlertPropInfoItem>();
                    return detail ? platform::DisplayObjectPtr(detail->putOnButton()) : nullptr;
                  }),
            [bagUp, chosen] {
              auto entry = role()->bag()->list()->getPropIndex(*chosen, 1);
              // Seeing the bag again is not proof enough; the piece itself must have gone from
              // state 0 to state 1.
              return bagUp() && entry && entry->state() == 1;
            },
            [this, chosen] {
              if (auto bag = alertOf<item::AlertBagItem>())
                hold("piece put on", *bag, {{"index", *chosen}, {"cells", cellsOf(bag->grid())}});
            }});
  backToMain(walk, stage);
  // The swap, which lands on the girl info screen.
  bringEntry(walk, stage, BAG_ENTRY);
  // The walk's first step taps the bag entry without swiping, so the entry has to be in view by
  // now. It ends on the girl info screen, where the steps below carry on.
  part("bag", walk, stage);
  // A worn piece upgraded: its detail, the upgrade with the first material checked.
  auto wornSlot = [] {
    auto info = infoScreen();
    if (!info) return platform::DisplayObjectPtr();
    // The first slot that holds a piece; empty slots have no detail to open.
    for (const auto& slot : info->columns()->slots())
      if (slot->prop()) return platform::DisplayObjectPtr(slot);
    return platform::DisplayObjectPtr();
  };
  walk.add({"bag: a worn piece's detail", tapOn(stage, wornSlot), [] {
              auto detail = alertOf<item::AlertPropInfoItem>();
              // The upgrade button is what the next step taps, so a detail without one does not
              // count as up.
              return detail && detail->upgradeButton() && settled(*detail);
            }});
  auto upUp = [] {
    auto up = alertOf<item::AlertPropUpItem>();
    return up && settled(*up);
  };
  walk.add({"bag: the upgrade",
            tapOn(stage,
                  [] {
                    auto detail = alertOf<item::AlertPropInfoItem>();
                    return detail ? platform::DisplayObjectPtr(detail->upgradeButton()) : nullptr;
                  }),
            upUp, [this] {
              if (auto up = alertOf<item::AlertPropUpItem>())
                hold("upgrade", *up, {{"feed", cellsOf(up->grid())}});
            }});
  walk.add({"bag: the upgrade, a piece to feed",
            tapOn(stage,
                  [] {
                    auto up = alertOf<item::AlertPropUpItem>();
                    // Null when there is nothing to feed, which the tap reports as "nothing to
                    // tap".
                    return up && !up->grid().cells().empty()
                               ? platform::DisplayObjectPtr(up->grid().cells()[0])
                               : nullptr;
                  }),
            [upUp] {
              auto up = alertOf<item::AlertPropUpItem>();
              // The cell's check mark shows that the tap was taken; the total is read only after
              // that.
              return upUp() && !up->grid().cells().empty() && up->grid().cells()[0]->checked();
            },
            [this] {
              if (auto up = alertOf<item::AlertPropUpItem>())
                hold("upgrade, fed", *up,
                     {{"feed", cellsOf(up->grid())}, {"total", up->totalText()->text()}});
            }});
  walk.add({"bag: the upgraded piece",
            tapOn(stage,
                  [] {
                    auto up = alertOf<item::AlertPropUpItem>();
                    return up ? platform::DisplayObjectPtr(up->upgradeButton()) : nullptr;
                  }),
            [] {
              auto detail = alertOf<item::AlertPropInfoItem>();
              // The upgrade leads back to the detail. Its running actions must have ended too, so
              // that the piece is dumped in its final state.
              return detail && settled(*detail) &&
                     cc::vyx::velisse::action::Action::runningCount() == 0;
            },
            [this] {
              if (auto detail = alertOf<item::AlertPropInfoItem>())
                hold("upgraded", *detail, {{"index", detail->entry()->oid()}});
            }});
  // Closing the detail uncovers the girl info screen, not the main screen; the next step leaves
  // that one by its title bar.
  walk.add({"", tapOn(stage, closerOfTop), onInfo});
  walk.add(
      {"", tapOn(stage, [] { return infoScreen()->titleBar()->closeButton(); }), onMainScreen});
}

void DayWalk::addAchievementClaim(DriverWalk& walk) {
  // A job's result claims the achievements the player completed; the work walk holds and closes
  // their reward tips. Back on the main screen their rewards are booked.
  walk.add({"", nothing(), onMainScreen, [this] {
              const json* claim = replyOf(Command::REWARD_ACHIEVE_KEY);
              // A job may complete no achievement, so a missing reply, a reply without a list and
              // an empty list are all noted as skipped and the day goes on.
              if (!claim || !claim->contains("list") || (*claim)["list"].empty()) {
                skip("achievement claim", "the job's result claimed no achievement");
                return;
              }
              json ids = json::array();
              // An entry without an id is written as 0.
              for (const auto& entry : (*claim)["list"]) ids.push_back(entry.value("id", 0));
              if (auto main = ui::MainUI::ui()) hold("achievements claimed", *main, {{"ids", ids}});
            }});
}

void DayWalk::addTasks(DriverWalk& walk, const Stage& stage) {
  // The list and the wall as their own walk shows them (it swipes the menu one way only).
  bringEntry(walk, stage, TASK_ENTRY);
  part("tasks", walk, stage);
  // The qualified task: its plot played to the need (the driver plays it), then its claim.
  auto list = [] { return alertOf<item::AlertTaskItem>(); };
  auto listUp = [list] {
    auto l = list();
    // Rows and pictures may be in while a claim is still playing out, so a box on top or a running
    // action also keeps the list from being ready.
    return l && !l->rows().empty() && settled(*l) && !onPopupLayer<item::AlertWinItem>() &&
           cc::vyx::velisse::action::Action::runningCount() == 0;
  };
  // Of the qualified tasks (a job and a friend each qualify one), the one whose claim raises the
  // level most: the daily star opens at its level.
  auto qualified = [list]() -> item::TaskItemPtr {
    auto l = list();
    if (!l) return nullptr;
    item::TaskItemPtr best;
    // Starts below zero so that a task whose setting is missing or not a number, which atoi()
    // reads as 0, can still be chosen.
    int bestLevel = -1;
    for (const auto& row : l->rows()) {
      if (row->task()->state() != cc::vyx::velisse::data::TaskData::TASK_QUALIFIED_STATE) continue;
      int level = std::atoi(
          Common::getConfigValue("sys_task", std::to_string(row->task()->id()), "fun_key").c_str());
      // A strict comparison keeps the first of equals: levels 3, 5, 5 choose the second row.
      if (level > bestLevel) {
        best = row;
        bestLevel = level;
      }
    }
    return best;
  };
  // Kept as an id, because the list can be built anew between the steps and its rows replaced.
  auto claimed = std::make_shared<int>(0);
  // Used twice: for the first look, and again if the plot ends on the main screen.
  auto openList = [stage, list, listUp](DriverWalk& w, const std::string& name) {
    bringEntry(w, stage, TASK_ENTRY);
    w.add({name, tapOn(stage, menuEntry(TASK_ENTRY)), listUp});
  };
  openList(walk, "task list again");
  walk.add(
      {"", nothing(), listUp, [this, &walk, stage, list, listUp, qualified, claimed, openList] {
         // What follows depends on the tasks the server has qualified by now, so the rest of the
         // steps are added from here and not when the day is queued.
         auto row = qualified();
         if (!row) {
           skip("task claim", "no task qualified");
           // The list is still open and has to be closed before the next part can use the main
           // screen.
           walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
           return;
         }
         *claimed = row->task()->id();
         // A qualified task may still have a plot to be played before it can be claimed; for a
         // claimable one these steps are left out.
         if (!item::TaskItem::claimable(*row->task())) {
           // Its plot first, played through by the driver, back on the main screen.
           bringInto(
               walk, stage,
               [list] {
                 auto l = list();
                 return l ? l->slider() : nullptr;
               },
               [qualified] { return platform::DisplayObjectPtr(qualified()); },
               item::AlertTaskItem::PAGE, item::AlertTaskItem::PAGE_HEIGHT);
           Step plot{"task: the qualified task's plot",
                     tapOn(stage, [qualified] { return platform::DisplayObjectPtr(qualified()); }),
                     [] {
                       auto plot = alertOf<item::AlertTaskingItem>();
                       return plot && plot->dialogs() && plot->dialogs()->mouseEnabled() &&
                              !nav()->proBar();
                     }};
           plot.passing = true;
           walk.add(plot);
           // The plot may end on the main screen or back on the list, so either one ends the wait.
           Step back{"", nothing(), [listUp] { return onMainScreen() || listUp(); }};
           back.storiesPlay = true;
           back.within = std::chrono::seconds(60);
           back.then = [&walk, stage, openList] {
             // If the list is already up, it is not opened a second time.
             if (onMainScreen()) openList(walk, "task list, the plot played");
           };
           walk.add(back);
         }
         auto claimRow = [list, claimed] {
           auto l = list();
           if (l)
             for (const auto& r : l->rows())
               if (r->task()->id() == *claimed) return platform::DisplayObjectPtr(r);
           return platform::DisplayObjectPtr();
         };
         // The list asked again after the plot may come some frames after the request left.
         auto steady = std::make_shared<int>(0);
         walk.add({"", nothing(), [listUp, steady] {
                     *steady = listUp() ? *steady + 1 : 0;
                     return *steady >= LIST_STEADY_FRAMES;
                   }});
         // The plot or a reload may have left the slider on another page, so the row is brought
         // into view again before the claim.
         bringInto(
             walk, stage,
             [list] {
               auto l = list();
               return l ? l->slider() : nullptr;
             },
             claimRow, item::AlertTaskItem::PAGE, item::AlertTaskItem::PAGE_HEIGHT);
         walk.add({"task claim", tapOn(stage, claimRow),
                   [list, listUp, claimed] {
                     auto l = list();
                     if (!l || !listUp()) return false;
                     // The claim is done when its row has left the list. The list must be up at
                     // that moment, or a list still loading could look like one without the row.
                     for (const auto& r : l->rows())
                       if (r->task()->id() == *claimed) return false;
                     return true;
                   },
                   [this, list, claimed] {
                     if (auto l = list()) hold("task claimed", *l, {{"task", *claimed}});
                   }});
         // A claim can leave several things open, the list among them, and they are closed one by
         // one.
         backToMain(walk, stage);
       }});
}

void DayWalk::addClaimedOnTheWall(DriverWalk& walk, const Stage& stage) {
  auto wall = [] { return alertOf<item::AlertHonorItem>(); };
  auto wallUp = [wall] {
    auto w = wall();
    return w && !w->tiles().empty() && settled(*w) && !onPopupLayer<item::AlertWinItem>();
  };
  // The first achievement the job's result was granted.
  auto claimed = [this] {
    const json* claim = replyOf(Command::REWARD_ACHIEVE_KEY);
    if (claim && claim->contains("list"))
      for (const auto& entry : (*claim)["list"])
        if (entry.value("state", 0) == 2) return entry.value("id", 0);
    return 0;
  };
  Target tile = [wall, claimed] {
    auto w = wall();
    // Matched by the achievement's id, since the wall's order need not be that of the reply.
    if (w)
      for (const auto& t : w->tiles())
        if (t->honor()->id() == claimed()) return platform::DisplayObjectPtr(t);
    return platform::DisplayObjectPtr();
  };
  walk.add({"", nothing(), onMainScreen, [this, &walk, stage, wall, wallUp, claimed, tile] {
              // Asked only when the main screen is up, after the work part has run; at queueing
              // time no reply exists yet.
              if (!claimed()) {
                skip("the claimed achievement on the wall", "no achievement was granted");
                return;
              }
              bringEntry(walk, stage, HONOR_ENTRY);
              walk.add({"achievements wall again", tapOn(stage, menuEntry(HONOR_ENTRY)), wallUp});
              bringInto(
                  walk, stage,
                  [wall] {
                    auto w = wall();
                    return w ? w->slider() : nullptr;
                  },
                  tile, item::AlertHonorItem::PAGE, item::AlertHonorItem::PAGE_HEIGHT);
              walk.add({"achievements wall: the claimed one", tapOn(stage, tile),
                        [wall, wallUp, claimed] {
                          auto w = wall();
                          // A selection alone does not prove the tap, because the wall may have
                          // another tile selected already; its id has to be the claimed one.
                          return wallUp() && w->selected() &&
                                 w->selected()->honor()->id() == claimed();
                        },
                        [this, wall] {
                          auto w = wall();
                          if (!w || !w->selected()) return;
                          const auto& t = w->selected();
                          json panel = json::array();
                          for (const auto& i : w->panel())
                            panel.push_back({{"section", i.section},
                                             {"text", i.text},
                                             {"number", i.number},
                                             {"icon", i.icon}});
                          hold("achievement claimed", *w,
                               {{"id", t->honor()->id()},
                                {"finished", t->honor()->finished()},
                                {"grey", !t->icon()->filters().empty()},
                                {"panel", panel}});
                        }});
              walk.add({"",
                        tapOn(stage,
                              [wall] {
                                auto w = wall();
                                return w ? platform::DisplayObjectPtr(w->closeButton()) : nullptr;
                              }),
                        onMainScreen});
            }});
}

void DayWalk::addShop(DriverWalk& walk, const Stage& stage) {
  // The shop's walk buys in the shop and a cash pack both; the daily rewards' walk claims a
  // login gift and makes a wish.
  bringEntry(walk, stage, SHOP_ENTRY);
  // Needs the shop entry in view, hence the swipe before it.
  part("shop", walk, stage);
  // The next part starts from a side button of the main screen, so what the shop left open must be
  // closed first.
  backToMain(walk, stage);
  part("awords", walk, stage);
  backToMain(walk, stage);
}

void DayWalk::addStar(DriverWalk& walk, const Stage& stage) {
  auto starsUp = [] {
    auto stars = std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
    // The girl has to be set as well, as the screen can exist before its content does.
    return stars && stars->girl() && !nav()->alert() && idle() && settled(*stars);
  };
  walk.add({"", nothing(), onMainScreen, [this, &walk, stage, starsUp] {
              // The button appears at a certain feature level. If the day has not raised the level
              // that far, the part is skipped with the level named.
              if (!sideButton("daily_star")) {
                skip("star screen", "the feature level " + std::to_string(Common::getFunKey()) +
                                        " shows no daily star's button");
                return;
              }
              walk.add({"star screen", tapOn(stage, [] { return sideButton("daily_star"); }),
                        starsUp, [this, &walk, stage, starsUp] {
                          auto stars = std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
                          if (!stars) return;
                          hold("star screen", *stars,
                               {{"claim", stars->claimButton()->visible()},
                                {"title", stars->pageTitle()->text()}});
                          // A hidden claim button means there is nothing to claim; only the claim
                          // is skipped, and the screen is still closed by the step queued after
                          // this one.
                          if (!stars->claimButton()->visible()) {
                            skip("star claim", "the star's reward was claimed before");
                            return;
                          }
                          walk.add({"star claim",
                                    tapOn(stage,
                                          [] {
                                            auto s =
                                                std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
                                            return s ? platform::DisplayObjectPtr(s->claimButton())
                                                     : nullptr;
                                          }),
                                    [] {
                                      auto s = std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
                                      // The button's disappearance marks the claim; the request
                                      // and the actions it starts must also be over before the
                                      // screen is dumped.
                                      return s && !s->claimButton()->visible() && idle() &&
                                             cc::vyx::velisse::action::Action::runningCount() == 0;
                                    },
                                    [this] {
                                      if (auto s = nav()->ui()) hold("star claimed", *s);
                                    }});
                          // What the claim put over the screen, closed.
                          walk.add({"",
                                    [stage]() -> std::string {
                                      // The claim may have put nothing over the screen, in which
                                      // case there is nothing to tap and the condition is tested
                                      // right away.
                                      if (!closerOfTop()) return "";
                                      return tapOn(stage, closerOfTop)();
                                    },
                                    [starsUp] { return !closerOfTop() && starsUp(); }});
                        }});
              // Queued before the star screen's callback adds the claim, so it relies on steps
              // added by a callback coming first; otherwise the screen would be closed before the
              // claim.
              walk.add({"",
                        tapOn(stage,
                              [] {
                                auto s = std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
                                return s ? platform::DisplayObjectPtr(s->titleBar()->closeButton())
                                         : nullptr;
                              }),
                        onMainScreen});
            }});
}

void DayWalk::addFriends(DriverWalk& walk, const Stage& stage) {
  auto listUp = [] {
    auto list = alertOf<item::AlertFriendItem>();
    // An empty list does not count as up, since the steps below need a row to work on.
    return list && !list->rows().empty() && !onPopupLayer<item::AlertWinItem>() && settled(*list);
  };
  auto list = [] { return alertOf<item::AlertFriendItem>(); };
  bringEntry(walk, stage, FRIEND_ENTRY);
  walk.add({"friends", tapOn(stage, menuEntry(FRIEND_ENTRY)), listUp, [this, list] {
              if (auto l = list()) hold("friends", *l, {{"count", l->countText()->text()}});
            }});
  // The first friend's box, which is the server's own and still closed.
  auto box = [list] {
    auto l = list();
    if (!l) return platform::DisplayObjectPtr();
    // A box that is still closed is a visible one, so the first row that shows its box is the one
    // to open.
    for (const auto& row : l->rows())
      if (row->box()->visible()) return platform::DisplayObjectPtr(row->box());
    return platform::DisplayObjectPtr();
  };
  // Holds how many boxes were visible just before the tap, so that the condition can tell when one
  // has gone.
  auto opened = std::make_shared<std::size_t>(0);
  walk.add({"friends: a box opened",
            [opened, box, list, tap = tapOn(stage, box)]() -> std::string {
              auto l = list();
              *opened = 0;
              // Counted in the same step as the tap, right before it, so a list that reloaded
              // earlier cannot spoil the comparison.
              if (l)
                for (const auto& row : l->rows()) *opened += row->box()->visible() ? 1 : 0;
              return tap();
            },
            [opened, list, listUp] {
              auto l = list();
              std::size_t closed = 0;
              if (l)
                for (const auto& row : l->rows()) closed += row->box()->visible() ? 1 : 0;
              // Exactly one box fewer than before: with 2 visible before the tap, the step ends
              // when 1 is left.
              return l && closed + 1 == *opened && idle() &&
                     cc::vyx::velisse::action::Action::runningCount() == 0;
            },
            [this, list] {
              if (auto l = list()) hold("box opened", *l);
            }});
  walk.add({"",
            [stage]() -> std::string {
              // Opening a box may or may not bring up a reward box; if there is none, the list is
              // already free.
              if (!onPopupLayer<item::AlertWinItem>()) return "";
              return tapOn(stage, closerOfTop)();
            },
            listUp});
  // Read while the steps are queued, so the variable has to be set before the day is added.
  std::string code = setting("VELISSE_DRIVER_FRIEND_CODE");
  if (code.empty()) {
    // Recorded by a step and not at once, so the note comes at its place in the day.
    walk.add({"", nothing(), listUp,
              [this] { skip("friend added by code", "VELISSE_DRIVER_FRIEND_CODE names no one"); }});
  } else {
    walk.add({"friends: add a friend",
              tapOn(stage,
                    [list] {
                      auto l = list();
                      return l ? platform::DisplayObjectPtr(l->addButton()) : nullptr;
                    }),
              [] {
                auto add = alertOf<item::AlertFriendAddItem>();
                return add && settled(*add);
              }});
    walk.add({"friends: the code typed",
              [stage, code]() -> std::string {
                auto add = alertOf<item::AlertFriendAddItem>();
                if (!add) return "no add dialog";
                // The field is tapped first to take the focus, because the injected text goes to
                // whatever has it. A failed tap ends the step with its reason, and nothing is
                // typed.
                if (std::string why = tapOn(stage, [add] { return add->codeField(); })();
                    !why.empty())
                  return why;
                if (auto s = stage.lock()) s->injectTextInput(code);
                return "";
              },
              [code] {
                auto add = alertOf<item::AlertFriendAddItem>();
                // Waits until the field holds the whole code, so that the add button is not tapped
                // with part of it.
                return add && add->codeField()->text() == code;
              }});
    walk.add({"friends: the friend added",
              tapOn(stage,
                    [] {
                      auto add = alertOf<item::AlertFriendAddItem>();
                      return add ? platform::DisplayObjectPtr(add->addButton()) : nullptr;
                    }),
              [list, listUp, opened] {
                auto l = list();
                // The list has to be back on top, with at least three rows, before the names are
                // read.
                return listUp() && l->rows().size() >= 3;
              },
              [this, list] {
                auto l = list();
                if (!l) return;
                json names = json::array();
                for (const auto& row : l->rows()) names.push_back(row->nameText()->text());
                hold("friend added", *l, {{"names", names}, {"count", l->countText()->text()}});
              }});
  }
  // Reached with or without a code, with the friend list open in both cases.
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
}

void DayWalk::addQuit(DriverWalk& walk, const Stage& stage) {
  // The Back key's quit dialog ends the day: its OK ends the game as the driver's own end does,
  // which writes the dump first.
  walk.add({"quit dialog",
            [stage]() -> std::string {
              auto s = stage.lock();
              if (!s) return "no stage";
              // Down and up are both sent, as a key press is made of the two.
              s->injectKeyDown(platform::Keyboard::BACK);
              s->injectKeyUp(platform::Keyboard::BACK);
              return "";
            },
            [] {
              auto box = onPopupLayer<item::AlertWinItem>();
              return box && settled(*box);
            },
            [this] {
              if (auto box = onPopupLayer<item::AlertWinItem>()) hold("quit dialog", *box);
              // The day counts as done once the dialog is up. Nothing is tapped on it here.
              reached_ = true;
            }});
}
