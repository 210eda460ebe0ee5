/*
 * Queues the steps that lead a driven client from its first screens to the main screen and, on the
 * full tour, through what the menu and the buttons around it open. A step pairs an action, which
 * returns an empty string or the reason it failed, with a condition on the live screen; the
 * helpers here supply both. Actions look their target up only when they run, so steps can be
 * queued before their screens exist. The routes depend on order: each excursion ends back on the
 * screen it began on, because the next one taps from there. Steps that depend on what the main
 * screen shows are queued from a callback once it is up, and a shared set of names keeps the
 * second round from repeating the first.
 */
#include "DriverTour.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"
#include "cc/vyx/velisse/item/shop/AlertWishItem.h"
#include "cc/vyx/velisse/item/start/AlertBindItem.h"
#include "cc/vyx/velisse/item/start/AlertServerItem.h"
#include "cc/vyx/velisse/item/stories/AlertInfoStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "platform/display/Keyboard.h"
#include "support/ScreenObjects.h"
#include "support/ScreenTap.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
namespace ui = cc::vyx::velisse::ui;
using Step = DriverWalk::Step;
using Stage = std::weak_ptr<platform::Stage>;
using Target = std::function<platform::DisplayObjectPtr()>;

// What a player calls each function of the menu.
const std::map<int, std::string>& menuNames() {
  // An id without an entry here, such as 14, is still visited: menuEntries() then names it by its
  // number, "menu: 14".
  static const std::map<int, std::string> names = {{1, "tasks"},        {2, "study"},
                                                   {3, "girl info"},    {4, "jobs"},
                                                   {5, "dates"},        {6, "bag"},
                                                   {7, "shop"},         {8, "friends"},
                                                   {9, "achievements"}, {10, "talent ranking"},
                                                   {11, "job ranking"}, {12, "help"},
                                                   {13, "wishes"},      {15, "binding"}};
  return names;
}

// How long a new player's tutorial may take, from its first line to the main screen.
constexpr std::chrono::seconds kPlotTime{90};

// The level at which the whole menu and every side button show.
constexpr std::uint32_t kWholeMenuLevel = 7;

std::shared_ptr<Navigator> nav() {
  return Navigator::getInstance();
}

// The topmost popup of that type, or null when there is none or no popup layer. A cast that fails
// passes over children of other types, so this also finds a popup that has something else lying
// over it; compare with nav()->alert() where it must be the current one.
template <class T>
std::shared_ptr<T> popupOf() {
  auto layer = Navigator::popup();
  if (!layer) return nullptr;
  // Children run from bottom to top, so the last match wins: with boxes at 0 and 2 and a list at
  // 1, asking for a box gives the one at 2.
  std::shared_ptr<T> last;
  for (int i = 0; i < layer->numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) last = t;
  return last;
}

// The root screen, when it is of that type; null on another screen, which lets conditions poll it
// during a change of screens.
template <class T>
std::shared_ptr<T> screenOf() {
  return std::dynamic_pointer_cast<T>(nav()->ui());
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const Stage& stage, Target target) {
  // The target is called when the step runs, not when it is queued, so one closerOfTop can close a
  // different popup in each step. The stage is held weakly, so queued steps don't keep it alive. A
  // null target becomes a reason, not a crash, which is why finders may return null freely.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

// The main screen is the one screen, with no popup and no box over it.
bool onMainScreen() {
  // The win box is looked for on its own, besides alert(), so a message box left in the popup
  // layer keeps the next tap from being made too early.
  auto main = ui::MainUI::ui();
  return main && nav()->ui() == main && nav()->current() == Navigator::GAME && !nav()->alert() &&
         !popupOf<item::AlertWinItem>();
}

// A job story over the screen (the contest's start story), still to be played.
bool jobStoryShown() {
  auto layer = Navigator::popup();
  // Searches from the top down, and the first story met decides: a finished one that still lies in
  // the layer answers false. Without a layer the index starts at -1 and the loop doesn't run.
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto story = std::dynamic_pointer_cast<item::AlertWorkStoryItem>(layer->getChildAt(i)))
      return !story->finished();
  return false;
}

// A box (a message, an offer) or a popup opened over the screen.
bool somethingOpened() {
  return popupOf<item::AlertWinItem>() || nav()->alert();
}

// How a player closes what is open on top: a popup's close (or cancel) button, a box's cancel
// or close button.
platform::DisplayObjectPtr closerOfTop() {
  auto layer = Navigator::popup();
  if (!layer || layer->numChildren() == 0) return nullptr;
  // Only the top child is considered, since whatever lies over a popup would take the tap meant
  // for it. A new popup type needs a line here; without one the result is null and the closing
  // step reports "nothing to tap".
  auto top = layer->getChildAt(layer->numChildren() - 1);
  if (auto p = std::dynamic_pointer_cast<item::AlertEditName>(top)) return p->cancelButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertHelpItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertBindItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertFriendItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertFriendAddItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertFriendMsgItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertServerItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkExpandItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkTopItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWorkPreTopItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertTalentTopItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertTaskItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertHonorItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertStudyItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertDateItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertDateingItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertBagItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropInfoItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropReplaceItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertPropUpItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertShopItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertBuyItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertOtherGirlInfoUI>(top))
    return p->titleBar()->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertAwordsItem>(top)) return p->closeButton();
  if (auto p = std::dynamic_pointer_cast<item::AlertWishItem>(top)) return p->closeButton();
  if (auto box = std::dynamic_pointer_cast<item::AlertWinItem>(top)) {
    // Which buttons a box has depends on the box: close is preferred, then ok, and a box with
    // neither is tapped itself.
    if (box->closeButton()) return box->closeButton();
    if (box->okButton()) return box->okButton();
    return box;
  }
  return nullptr;
}

// Opens something over the main screen with a tap, checks it, and closes it again.
void visit(DriverWalk& walk, const Stage& stage, const std::string& screen, Target opener) {
  // The opener may be any popup or box, as the condition doesn't ask which. The second step waits
  // for the bare main screen, so visits can be queued one after another without knowing what each
  // opened.
  walk.add({screen, tapOn(stage, std::move(opener)), somethingOpened});
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
}

// Finds the entry by id whether or not its page of the menu is in view, so a button returned here
// may still be out of reach of a tap; tappable() tells. Null when the main screen isn't up or the
// menu lacks the entry.
platform::DisplayObjectPtr menuButton(int id) {
  auto main = ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto& b : main->menu()->buttons())
    if (b->id() == id) return b;
  return nullptr;
}

// Uses find() and not tap(), because this is a condition and a condition should only look. It is
// false, not an error, while the stage or the object is missing.
bool tappable(const Stage& stage, const platform::DisplayObjectPtr& o) {
  auto s = stage.lock();
  return s && o && testsupport::ScreenTap::find(*s, *o).tapped;
}

// A finger's swipe across the menu to its next page, when the entry's button is not on this
// one.
std::function<std::string()> pageTo(const Stage& stage, int id) {
  return [stage, id]() -> std::string {
    auto s = stage.lock();
    auto main = ui::MainUI::ui();
    auto button = menuButton(id);
    if (!s || !main || !button) return "the menu has no entry " + std::to_string(id);
    // Already in reach: a swipe now would carry the entry off the page.
    if (tappable(stage, button)) return "";
    auto menu = main->menu();
    double y = menu->y() + menu->height() / 2;
    double w = s->stageWidth();
    // The finger moves left at the menu's mid-height: on a stage 640 wide, from x = 512 to x = 96.
    // The action doesn't wait for the page to settle; the step's own condition does, by polling
    // tappable().
    testsupport::ScreenTap::swipe(*s, {w * 0.8, y}, {w * 0.15, y}, 4);
    return "";
  };
}

// What a player calls a side button, by what it shows: its picture's name, the contest, a
// special job.
std::string sideName(const platform::DisplayObject& button) {
  // The result is both the screen's name and the key in the visited set, so two buttons that get
  // the same name are visited once. Special jobs therefore carry their entry's id, or 0 when they
  // have no entry.
  if (dynamic_cast<const item::PlayItem*>(&button)) return "contest";
  if (const auto* special = dynamic_cast<const item::ExpandItem*>(&button))
    return "special job " + std::to_string(special->entry() ? special->entry()->id() : 0);
  static const std::map<std::string, std::string> pictures = {
      {"wish", "wishes"}, {"awards", "daily rewards"}, {"daily_star", "daily star"}};
  if (const auto* b = dynamic_cast<const item::Button*>(&button)) {
    if (const auto* up = dynamic_cast<const item::Image*>(b->upState().get())) {
      if (const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&up->source());
          entry && *entry) {
        std::string file = (*entry)->path();
        // A path "a/b/wish.png" becomes "wish.png", then "wish", and the table turns that into
        // "wishes". Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps
        // the whole name. The cut is at the first dot, so "x.y.png" gives "x". A picture that
        // isn't in the table lends its bare file name.
        file = file.substr(file.find_last_of('/') + 1);
        file = file.substr(0, file.find('.'));
        return pictures.count(file) ? pictures.at(file) : file;
      }
    }
  }
  // Reached by a button that isn't one of the known classes, or whose up state isn't an image
  // drawn from an asset entry.
  return testsupport::ScreenObjects::simpleClass(button);
}

}  // namespace

// Queues the screens the client goes through by itself, in the order they appear, and then the
// start screen. None of these steps has an action, as nothing needs tapping until the start screen
// stands.
void DriverTour::startScreen(DriverWalk& walk, const Stage& stage) {
  for (auto [screen, id] :
       {std::pair{"logo screen", Navigator::LOGO}, std::pair{"update screen", Navigator::UPDATE},
        std::pair{"loading screen", Navigator::LOAD}}) {
    Step passing{screen, nullptr, [id] { return nav()->current() == id && nav()->ui(); }};
    // The flag the plot's step also carries, for a screen the walk may go on without. The start
    // screen below doesn't have it, since every route goes on from there.
    passing.passing = true;
    walk.add(passing);
  }
  // The enter button must have a width as well as exist: one that is still empty offers a tap no
  // area to hit. An open alert would lie over it and take the tap.
  walk.add({"start screen", nullptr, [] {
              auto start = screenOf<ui::QuickLoginUI>();
              return nav()->current() == Navigator::LOGIN_QUICK && start && start->quickEnter() &&
                     start->quickEnter()->width() > 0 && !nav()->alert();
            }});
  (void)stage;
}

// Expects the start screen, uncovered. The tap belongs to the plot's step, even for a player who
// gets no plot, so the main screen's step only waits. atMain is handed to that last step and may
// queue more steps, as tour() does.
void DriverTour::quickEnter(DriverWalk& walk, const Stage& stage,
                            const std::function<void()>& atMain) {
  // Stricter than onMainScreen(): full scale, full opacity and x = 0 mean that the screen has come
  // to rest, and a scene with a width that its picture is there. onMainScreen() comes first
  // because it also proves that main isn't null.
  auto mainUp = [] {
    auto main = ui::MainUI::ui();
    return onMainScreen() && main->scaleX() == 1 && main->alpha() == 1 && main->x() == 0 &&
           main->scene() && main->scene()->width() > 0;
  };
  // A new player's tutorial opens on its first line; one past it goes straight to the main
  // screen, and the plot's step passes.
  Step plot{"task plot",
            tapOn(stage,
                  [] {
                    auto start = screenOf<ui::QuickLoginUI>();
                    return start ? platform::DisplayObjectPtr(start->quickEnter()) : nullptr;
                  }),
            [] {
              // The first line counts as shown once its dialogs accept a finger and the progress
              // bar is gone; before that a tap would not reach them.
              auto plot = std::dynamic_pointer_cast<item::AlertTaskingItem>(nav()->alert());
              return nav()->current() == Navigator::GAME_TASKING && plot && plot->dialogs() &&
                     plot->dialogs()->mouseEnabled() && !nav()->proBar();
            }};
  plot.passing = true;
  walk.add(plot);
  // The accounts driver plays the plot meanwhile (TutorialWalk), a line at a time.
  Step main{"main screen", nullptr, mainUp, atMain};
  // This wait covers the whole tutorial, not just a change of screens, hence its own limit.
  // storiesPlay lets the stories run on while the step waits.
  main.within = kPlotTime;
  main.storiesPlay = true;
  walk.add(main);
}

// Starts and ends on the start screen, so quickEnter() can be queued straight after it. The visit
// to the login screen closes its message box first and then goes back, because the box lies over
// the return button.
void DriverTour::serverChoiceAndWrongLogin(DriverWalk& walk, const Stage& stage) {
  auto onStart = [] {
    return nav()->current() == Navigator::LOGIN_QUICK && screenOf<ui::QuickLoginUI>() &&
           !somethingOpened();
  };
  walk.add({"server choice",
            tapOn(stage,
                  [] {
                    auto start = screenOf<ui::QuickLoginUI>();
                    return start ? platform::DisplayObjectPtr(start->serverButton()) : nullptr;
                  }),
            [] { return popupOf<item::AlertServerItem>() != nullptr; }});
  walk.add({"", tapOn(stage, closerOfTop), onStart});

  // A single child in the main layer means that the screen being left is gone; with two of them
  // there, a tap could still meet the old one.
  walk.add({"account login",
            tapOn(stage,
                  [] {
                    auto start = screenOf<ui::QuickLoginUI>();
                    return start ? platform::DisplayObjectPtr(start->userLogin()) : nullptr;
                  }),
            [] { return screenOf<ui::LoginUI>() && Navigator::main()->numChildren() == 1; }});
  // Typed into each field after a tap on it, as the window's text input gives it.
  auto typeInto = [stage](Target field, std::string text) {
    // The tap comes first because injected text carries no target: it goes to the field that has
    // the focus. When the tap fails its reason is returned and nothing is typed, so the text can't
    // land in the other field.
    return [stage, tap = tapOn(stage, field), text]() -> std::string {
      if (std::string why = tap(); !why.empty()) return why;
      if (auto s = stage.lock()) s->injectTextInput(text);
      return "";
    };
  };
  // Has no screen name; the password step after it is the named one, so that the screen is shown
  // with both fields filled. From here to the return button the targets use screenOf<LoginUI>()
  // without a null check, which relies on the "account login" step having waited for that screen.
  walk.add({"", typeInto([] { return screenOf<ui::LoginUI>()->accountField(); }, "nosuchplayer"),
            nullptr});
  walk.add({"account login, typed",
            typeInto([] { return screenOf<ui::LoginUI>()->passwordField(); }, "wrongpass1"),
            nullptr});
  walk.add({"wrong login box", tapOn(stage, [] { return screenOf<ui::LoginUI>()->loginButton(); }),
            [] { return popupOf<item::AlertWinItem>() != nullptr; }});
  // Waits only for the box to go, not for the start screen: a refused login leaves the player on
  // the login screen, and the next step leads back from there.
  walk.add({"", tapOn(stage, closerOfTop), [] { return !popupOf<item::AlertWinItem>(); }});
  walk.add({"", tapOn(stage, [] { return screenOf<ui::LoginUI>()->returnButton(); }), onStart});
}

// Expects the main screen with entry 3 in reach, which menuEntries() sees to, and ends on the main
// screen. Every popup opened on the way is closed until onInfo holds again, so that the next tap
// on the info screen isn't caught by a popup.
void DriverTour::girlInfo(DriverWalk& walk, const Stage& stage) {
  // busy() is part of the condition so that no tap is made while the screen is still at work, and
  // the single child rules out a second screen in the layer.
  auto onInfo = [] {
    auto info = screenOf<ui::InfoUI>();
    return info && !info->busy() && Navigator::main()->numChildren() == 1 && !somethingOpened();
  };
  // The first slot that holds a piece, or the first that holds none, read when the tap is made.
  // With no such slot the result is null and the step reports "nothing to tap".
  auto slot = [](bool filled) -> platform::DisplayObjectPtr {
    auto info = screenOf<ui::InfoUI>();
    if (!info) return nullptr;
    for (const auto& s : info->columns()->slots())
      if ((s->prop() != nullptr) == filled) return s;
    return nullptr;
  };
  // The equipment column stands open: its slots take a finger.
  // Her story may come first; once its first line is checked it is played through.
  Step story{"menu: girl info story", tapOn(stage, [] { return menuButton(3); }), [] {
               auto story = std::dynamic_pointer_cast<item::AlertInfoStoryItem>(nav()->alert());
               return story && story->dialogs() && story->dialogs()->mouseEnabled() &&
                      !nav()->proBar();
             }};
  // The story may not come at all, so its step is a passing one. It still owns the tap on the
  // menu, which is why the info step below has no action.
  story.passing = true;
  walk.add(story);
  Step info{"menu: girl info", nullptr, onInfo};
  info.storiesPlay = true;
  walk.add(info);
  walk.add({"girl info: a piece's detail", tapOn(stage, [slot] { return slot(true); }),
            somethingOpened});
  walk.add({"", tapOn(stage, closerOfTop), onInfo});
  walk.add({"girl info: an empty slot's choice", tapOn(stage, [slot] { return slot(false); }),
            somethingOpened});
  walk.add({"", tapOn(stage, closerOfTop), onInfo});
  walk.add({"girl info: rename dialog",
            tapOn(stage, [] { return screenOf<ui::InfoUI>()->renameButton(); }),
            [] { return popupOf<item::AlertEditName>() != nullptr; }});
  walk.add({"", tapOn(stage, closerOfTop), onInfo});
  // The info screen is a root screen and not a popup, so it closes by its title bar; closerOfTop
  // looks only into the popup layer.
  walk.add({"", tapOn(stage, [] { return screenOf<ui::InfoUI>()->titleBar()->closeButton(); }),
            onMainScreen});
}

// Needs a list with at least one row, so a player without friends would not get past the first
// step. alert() must be the list itself: while the add form or the requests lie over it the list
// still exists, and popupOf() alone would take it for the current popup.
void DriverTour::friends(DriverWalk& walk, const Stage& stage) {
  auto onList = [] {
    auto list = popupOf<item::AlertFriendItem>();
    return list && nav()->alert() == list && !list->rows().empty() &&
           !popupOf<item::AlertWinItem>();
  };
  walk.add({"menu: friends", tapOn(stage, [] { return menuButton(8); }), onList});
  walk.add({"friends: add a friend",
            tapOn(stage, [] { return popupOf<item::AlertFriendItem>()->addButton(); }), [] {
              return std::dynamic_pointer_cast<item::AlertFriendAddItem>(nav()->alert()) != nullptr;
            }});
  walk.add({"", tapOn(stage, closerOfTop), onList});
  walk.add({"friends: requests",
            tapOn(stage, [] { return popupOf<item::AlertFriendItem>()->requestsButton(); }), [] {
              return std::dynamic_pointer_cast<item::AlertFriendMsgItem>(nav()->alert()) != nullptr;
            }});
  // Two closing steps with the same action: the first finds the requests on top, the second the
  // list under them. The condition between them makes sure that the first popup has gone.
  walk.add({"", tapOn(stage, closerOfTop), onList});
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
}

// Must run while the main screen is up, as it reads the menu to decide what to queue; otherwise it
// queues nothing. Call it again after the menu has grown to queue only the new entries.
void DriverTour::menuEntries(DriverWalk& walk, const Stage& stage, Visited& visited) {
  auto main = ui::MainUI::ui();
  if (!main) return;
  // Ids are kept and not buttons, because the steps run later and menuButton() then looks each one
  // up afresh.
  std::vector<int> ids;
  for (const auto& b : main->menu()->buttons()) ids.push_back(b->id());
  for (int id : ids) {
    auto name = menuNames().count(id) ? menuNames().at(id) : std::to_string(id);
    // Marked as visited when queued, not when opened. insert() gives false for a name already
    // there, so a later round passes it over.
    if (!visited.insert("menu: " + name).second) continue;
    // Brings the entry's page into view before the tap. When the button is already in reach this
    // does nothing and its condition holds at once.
    walk.add({"", pageTo(stage, id), [stage, id] { return tappable(stage, menuButton(id)); }});
    if (id == 3)
      girlInfo(walk, stage);
    else if (id == 8)
      friends(walk, stage);
    else
      visit(walk, stage, "menu: " + name, [id] { return menuButton(id); });
  }
}

// Reads the main screen as it is now and queues what it hasn't queued before: the top bar, the
// side columns, then the menu. tour() calls it twice with the same set, before and after the level
// is raised.
void DriverTour::mainScreenButtons(DriverWalk& walk, const Stage& stage, Visited& visited) {
  auto main = ui::MainUI::ui();
  if (!main) return;
  if (visited.insert("top bar").second) {
    visit(walk, stage, "top bar: cash", [] { return ui::MainUI::ui()->top()->cashArea(); });
    visit(walk, stage, "top bar: energy", [] { return ui::MainUI::ui()->top()->apArea(); });
  }
  for (const auto* column : {&main->leftColumn(), &main->rightColumn()}) {
    for (const auto& button : *column) {
      std::string screen = "side: " + sideName(*button);
      if (!visited.insert(screen).second) continue;
      bool left = column == &main->leftColumn();
      // The step keeps the column and the position, not the button, and reads the column again
      // when it taps. The second button on the right is kept as left = false, at = 1; if the
      // column has shrunk to one button by then, the result is null and the step reports it.
      std::size_t at = static_cast<std::size_t>(std::find(column->begin(), column->end(), button) -
                                                column->begin());
      sideButton(walk, stage, screen, [left, at]() -> platform::DisplayObjectPtr {
        auto m = ui::MainUI::ui();
        const auto& now = left ? m->leftColumn() : m->rightColumn();
        return at < now.size() ? now[at] : nullptr;
      });
    }
  }
  menuEntries(walk, stage, visited);
}

// One route for three kinds of button, since the caller knows only a name: the first step accepts
// a popup, the star screen or a job story, and the closing step finds out which of them it has to
// leave.
void DriverTour::sideButton(DriverWalk& walk, const Stage& stage, const std::string& screen,
                            Target button) {
  // Ready only with a girl shown and nothing over the screen, not as soon as the star screen is
  // created.
  auto onStars = [] {
    auto stars = screenOf<ui::StarUI>();
    return stars && stars->girl() && Navigator::main()->numChildren() == 1 && !somethingOpened();
  };
  // The daily star's button opens a root screen of its own; the contest's plays its start
  // story first; the others open popups.
  DriverWalk::Step open{screen, tapOn(stage, std::move(button)),
                        [onStars] { return somethingOpened() || onStars() || jobStoryShown(); }};
  // Runs after the opening step, when it is known what the button did. The walk is captured by
  // reference, so it has to outlive its steps; the name is copied because the parameter is gone by
  // then.
  open.then = [&walk, screen] {
    if (!jobStoryShown()) return;
    // Once its first line is checked the story is played through, and what it leads to follows.
    DriverWalk::Step after{screen + " preview", [] { return std::string(); },
                           [] { return somethingOpened() && !jobStoryShown(); }};
    // Its condition asks for both an open popup and no unfinished story, because the story lies in
    // the popup layer too and could pass for what it leads to.
    after.storiesPlay = true;
    walk.add(std::move(after));
  };
  walk.add(std::move(open));
  walk.add({"",
            tapOn(stage,
                  [] {
                    if (auto stars = screenOf<ui::StarUI>())
                      return platform::DisplayObjectPtr(stars->titleBar()->closeButton());
                    return closerOfTop();
                  }),
            onMainScreen});
}

void DriverTour::quitDialog(DriverWalk& walk, const Stage& stage) {
  // Press and release are both injected, as a real key would send them. The answer is a message
  // box, so closerOfTop tries its close button before its ok button.
  walk.add({"quit dialog",
            [stage]() -> std::string {
              auto s = stage.lock();
              if (!s) return "no stage";
              s->injectKeyDown(platform::Keyboard::BACK);
              s->injectKeyUp(platform::Keyboard::BACK);
              return "";
            },
            [] { return popupOf<item::AlertWinItem>() != nullptr; }});
  walk.add({"", tapOn(stage, closerOfTop), onMainScreen});
}

// The short route: no side trips on the start screen, straight to the main screen, where atMain
// takes over.
void DriverTour::login(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                       const std::function<void()>& atMain) {
  startScreen(walk, stage);
  quickEnter(walk, stage, atMain);
}

void DriverTour::tour(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                      const std::function<void()>& atMain) {
  // The steps store this weak pointer, so the queued walk doesn't own the stage.
  Stage weak = stage;
  startScreen(walk, weak);
  serverChoiceAndWrongLogin(walk, weak);
  // What the main screen shows decides the steps from there: a new player's buttons, then
  // those that open further on, each once, then the Back key.
  auto visited = std::make_shared<Visited>();
  // The callback runs long after tour() has returned, which is why the visited set is shared and
  // captured by value, while walk, a reference, must still exist then. The caller's atMain comes
  // first, so it sees the main screen before the tour taps anything.
  quickEnter(walk, weak, [&walk, weak, atMain, visited] {
    if (atMain) atMain();
    mainScreenButtons(walk, weak, *visited);
    // Queued behind the first round, so a new player's buttons are visited before the level is
    // raised to 7. The second round has to wait for this step's callback: queued any earlier, it
    // would read the menu and columns as they were before.
    walk.add({"main screen, every feature open",
              [] {
                velisse_test::raiseFeatureLevel(kWholeMenuLevel);
                return std::string();
              },
              onMainScreen,
              [&walk, weak, visited] {
                mainScreenButtons(walk, weak, *visited);
                // The Back key comes last, after every visit has returned to the bare main screen;
                // with a popup open the key might not bring up this dialog.
                quitDialog(walk, weak);
              }});
  });
}
