/*
 * Plays a job from the board to its result by taps on the stage, then opens the special job's and
 * the contest's popups, recording screens on the way. add() queues the known steps on a
 * DriverWalk; nextStep() queues its own successor from its callback, because how many steps the
 * job takes is seen only as it runs. Screens come from the navigator's alert, or from the popup
 * layer for tips and job stories. hold() appends an entry to dump_, and callers then add fields to
 * that last entry, so hold() must come first.
 */
#include "WorkWalk.h"

#include <cstdlib>
#include <string_view>

#include "ResultWalk.h"
#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/main/CounterItem.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/display/IApp.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;

// Matched against a menu button's id() in workEntry(), not against its position.
constexpr int WORK_ENTRY = 4;
using Step = DriverWalk::Step;
using Target = std::function<platform::DisplayObjectPtr()>;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

// Part of settled(), so a screen is not taken as ready while a reply that may still change it is
// on its way.
bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

// Finds popups that are not the navigator's alert, such as tips and job stories. Only the layer's
// direct children are looked at.
template <class T>
std::shared_ptr<T> onPopupLayer() {
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  // Goes from the last child down, so the topmost popup of the class wins: with three children the
  // order is 2, 1, 0. Without a layer the index starts at -1 and the loop is skipped.
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto found = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return found;
  return nullptr;
}

// The main screen with no popup over it, or null.
std::shared_ptr<cc::vyx::velisse::ui::MainUI> bareMainScreen() {
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  // Only the navigator's alert is asked here. A story or tip that stands on the popup layer
  // without being that alert does not make this null.
  if (nav->current() != Navigator::GAME || nav->alert() || !main) return nullptr;
  return main;
}

// The right column holds buttons of different classes, so the one wanted is picked by its class;
// the first match is returned.
template <class T>
std::shared_ptr<T> rightButton(const cc::vyx::velisse::ui::MainUI& main) {
  for (const auto& button : main.rightColumn())
    if (auto found = std::dynamic_pointer_cast<T>(button)) return found;
  return nullptr;
}

// Null when another alert, or none, is open.
std::shared_ptr<item::AlertWorkItem> board() {
  return std::dynamic_pointer_cast<item::AlertWorkItem>(Navigator::getInstance()->alert());
}

// Collects the counters below the main screen, keyed by class name. Two counters of one class
// would share a key, and the one visited later would stay.
json counters() {
  json out = json::object();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  // A std::function rather than auto, because the lambda has to name itself to go down into the
  // children.
  std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
    if (const auto* counter = dynamic_cast<const item::CounterItem*>(&o)) {
      std::string name(o.className());
      // Keeps what follows the last colon: "a::b::GoldItem" becomes "GoldItem". With no colon,
      // rfind gives npos, npos + 1 wraps to 0, and the whole name is kept.
      out[name.substr(name.rfind(':') + 1)] = counter->value();
    }
    if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
      for (int i = 0; i < box->numChildren(); ++i)
        if (auto child = box->getChildAt(i)) walk(*child);
  };
  // Without a main screen the result is an empty object, not null, so callers can still ask it for
  // a key with a default.
  if (main) walk(*main);
  return out;
}

json boardSummary(const item::AlertWorkItem& b) {
  json tabs = json::array();
  for (const auto& tab : b.tabs()) tabs.push_back(tab->type());
  json cards = json::array();
  for (const auto& card : b.cards()) cards.push_back(card->id());
  // The countdown's text is reported only when both the countdown and its text field are visible;
  // a text left in a hidden field comes out as an empty string.
  return {{"tabs", tabs},
          {"cards", cards},
          {"selected", b.selected()},
          {"countdown", b.countdown()->visible() && b.countdown()->text()->visible()
                            ? b.countdown()->text()->text()
                            : ""},
          {"counters", counters()}};
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const std::weak_ptr<platform::Stage>& stage, Target target) {
  // The target is looked up at the tap, as the steps are queued long before their popups open.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

// A screen is up once its pictures are in and no request is waiting.
bool settled(const platform::DisplayObject& screen) {
  return velisse_test::picturesIn(screen) && idle();
}

// The main screen's menu button of the work entry.
Target workEntry() {
  // Hands back a lookup instead of a button, as it serves twice: to open the board and later to
  // resume the job. Both cases need the button of the main screen that is up then. The returns
  // name one pointer type because the lambda's return type is deduced from them.
  return [] {
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    if (!main) return platform::DisplayObjectPtr();
    for (const auto& button : main->menu()->buttons())
      if (button->id() == WORK_ENTRY) return platform::DisplayObjectPtr(button);
    return platform::DisplayObjectPtr();
  };
}

// The popup that shows a job under way, or null once the result or another alert has taken its
// place.
std::shared_ptr<item::AlertWorkingItem> working() {
  return std::dynamic_pointer_cast<item::AlertWorkingItem>(Navigator::getInstance()->alert());
}

// The steps' popup between steps, its stories played and its pictures in.
std::function<bool()> betweenSteps(std::function<std::shared_ptr<item::AlertWorkingItem>()> of) {
  // `of` is asked again at each check, so a popup that closes meanwhile makes this false. The
  // popup can also look like this just before a tap on Continue takes effect, so on its own it
  // does not prove that a new step has come.
  return [of = std::move(of)] {
    auto w = of();
    return w && !w->presenting() && w->continueButton()->visible() &&
           !onPopupLayer<item::AlertWorkStoryItem>() &&
           cc::vyx::velisse::action::Action::runningCount() == 0 && settled(*w);
  };
}

// A job story over the screen, its first line typed out, waiting for a tap.
bool storyWaits() {
  // Waits for complete(), so the story is held with its whole first line and not with one half
  // typed.
  auto story = onPopupLayer<item::AlertWorkStoryItem>();
  return story && !story->finished() && story->dialogs() && story->dialogs()->complete();
}

// The job result once the last step has handed over and its sequence has ended.
bool resultUp() {
  auto nav = Navigator::getInstance();
  auto result = std::dynamic_pointer_cast<item::AlertWorkResultItem>(nav->alert());
  // The result can be the open alert while its sequence still runs. presenting(), a story on the
  // layer and running actions are therefore ruled out before the screen is read.
  return nav->current() == Navigator::GAME_WORK_RESULT && result && !result->presenting() &&
         !onPopupLayer<item::AlertWorkStoryItem>() &&
         cc::vyx::velisse::action::Action::runningCount() == 0 && settled(*result);
}

// What a step shows between steps: title, progress, assessment, stamp, badge and buttons.
json stepOf(const item::AlertWorkingItem& steps) {
  std::string stamp;
  // The stamp counts as shown once its alpha is above 0; before that the text stays empty. Won or
  // lost is read from the role's job, not from the stamp's picture.
  if (steps.stamp()->alpha() > 0) stamp = role()->job()->wined() ? "won" : "lost";
  return {{"title", steps.title()->text()},
          {"progress", steps.progressShown()},
          {"assessment", steps.assessmentShown()},
          {"movie", steps.movieShown()},
          {"stamp", stamp},
          {"badge", steps.badge()->visible()},
          {"continue", steps.continueButton()->visible()},
          {"angel", steps.angelButton()->visible()}};
}

}  // namespace

WorkWalk::WorkWalk(Node node) : node_(std::move(node)) {}

bool WorkWalk::wanted() {
  // getenv gives null when the variable is not set, and a string_view must not be built from null.
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "work";
}

json WorkWalk::roleOf() {
  const auto& job = role()->job();
  json offers = json::object();
  for (const auto& category : job->list()) {
    // A category without a list of ids is skipped, while one with an empty list is kept as an
    // empty array.
    if (!category || !category->jobIds()) continue;
    json ids = json::array();
    // Ids are held as text and written as numbers, "12" as 12. std::stoi throws when the text does
    // not start with a number or does not fit an int.
    for (const auto& id : *category->jobIds()) ids.push_back(std::stoi(id));
    // JSON object keys are strings, hence the conversion. A second category of the same type would
    // replace the first.
    offers[std::to_string(category->type())] = ids;
  }
  return {{"offers", offers},
          {"state", job->state()},
          {"steps", job->steps()},
          {"maxSteps", job->maxSteps()},
          {"rate", job->rate()},
          {"winCount", job->winCount()},
          {"resetCount", job->resetCount()},
          {"wined", job->wined()},
          {"pos", job->pos()},
          {"id", job->id()},
          {"gfId", job->gfId()},
          {"story", {{"type", job->story()->type()}, {"oid", job->story()->oid()}}}};
}

void WorkWalk::hold(const std::string& name, const platform::DisplayObject& screen) {
  json held = {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}};
  const auto& money = role()->bag()->currency();
  held["purse"] = {{"cash", money->cash()->value()}, {"gold", money->gold()->value()}};
  // Depends on the open alert and not on `screen`, so a tip held while the board is open beneath
  // it gets the board's summary as well.
  if (auto b = board()) held["board"] = boardSummary(*b);
  dump_.push_back(std::move(held));
}

void WorkWalk::holdStep(const std::string& name, const item::AlertWorkingItem& steps) {
  hold(name, steps);
  // back() is the entry hold() has just appended; nothing may be appended between the two.
  dump_.back()["step"] = stepOf(steps);
  dump_.back()["reply"] = cc::vyx::velisse::Command::data().toJson();
}

// Queues step n, whose callback queues step n + 1 for as long as the steps' popup is up. add()
// starts with n = 2 and the menu's work entry as target; from 3 on the target is Continue. When
// the result is up instead, its closing is queued and the chain ends. A step added from the
// callback has to run before those add() queued after the chain, or the special job would be tried
// in mid-job.
void WorkWalk::nextStep(const std::weak_ptr<WorkWalk>& me, DriverWalk& walk,
                        const std::weak_ptr<platform::Stage>& stage, int n,
                        std::function<platform::DisplayObjectPtr()> target) {
  // The step's reply has come once the job's steps count it, or the result has taken over.
  auto reached = [n] {
    // The count tells the new step from the old one. With n = 3, the popup may look ready right
    // after the tap, but steps() is still 2 until the reply is in. After the last step the popup
    // gives way to the result, so resultUp() is accepted instead.
    return (betweenSteps(working)() && role()->job()->steps() >= n) || resultUp();
  };
  // The callback keeps the walk by reference to queue more steps on it, so the walk must outlive
  // its own steps.
  walk.add({"job step " + std::to_string(n), tapOn(stage, std::move(target)), reached,
            [me, &walk, stage, n] {
              auto w = me.lock();
              if (!w) return;
              // The check lets through either the steps' popup or the result; asking for the popup
              // first decides which of them was reached.
              if (auto steps = working()) {
                w->holdStep("step " + std::to_string(n), *steps);
                nextStep(me, walk, stage, n + 1, [] {
                  auto s = working();
                  return s ? platform::DisplayObjectPtr(s->continueButton()) : nullptr;
                });
                return;
              }
              auto result = Navigator::getInstance()->alert();
              if (!result) return;
              w->hold("result", *result);
              w->dump_.back()["reply"] = cc::vyx::velisse::Command::data().toJson();
              // The class name is written down before the cast, so the dump names the popup even
              // when it is not the expected class.
              w->dump_.back()["popup"] = result->className();
              if (auto shown = std::dynamic_pointer_cast<item::AlertWorkResultItem>(result)) {
                w->dump_.back()["result"] = ResultWalk::resultOf(*shown);
                // Takes the place of the reply set above from Command::data(), as this popup keeps
                // its own.
                w->dump_.back()["reply"] = shown->reply();
              }
              // Closed (its news tapped away first), back where the job was resumed from.
              ResultWalk::closeResult(walk, stage, [] {
                auto main = bareMainScreen();
                return main && settled(*main);
              });
            },
            false, std::chrono::seconds{0}, true});
}

void WorkWalk::add(const std::shared_ptr<WorkWalk>& self, DriverWalk& walk,
                   const std::weak_ptr<platform::Stage>& stage) {
  // Weak, so that the steps queued on the walk do not keep this object alive.
  std::weak_ptr<WorkWalk> me = self;
  // The screen is looked up when the callback runs. Only a raw pointer survives the lookup, so the
  // popup must still be on display, and owned there, while hold() reads it.
  auto holdAs = [me](std::string name, std::function<const platform::DisplayObject*()> screen) {
    return [me, name = std::move(name), screen = std::move(screen)] {
      auto w = me.lock();
      if (const auto* o = screen(); w && o) w->hold(name, *o);
    };
  };
  // Wants at least one card as well: the steps that follow index cards()[0].
  auto boardUp = [] {
    auto b = board();
    return b && !b->presenting() && !b->cards().empty() && settled(*b);
  };
  auto mainUp = [] {
    auto main = bareMainScreen();
    return main && settled(*main);
  };

  // The menu's work entry, from the main screen as it was held.
  walk.add({"job board",
            [me, stage, tap = tapOn(stage, workEntry())]() -> std::string {
              // Held inside the action, ahead of the tap, because afterwards the board stands over
              // the main screen.
              if (auto w = me.lock(); w && cc::vyx::velisse::ui::MainUI::ui())
                w->hold("main screen", *cc::vyx::velisse::ui::MainUI::ui());
              return tap();
            },
            boardUp, holdAs("board", [] { return board().get(); })});
  // A paid refresh through the first card's refresh button and its price tip.
  walk.add({"refresh price tip",
            tapOn(stage,
                  [] {
                    // Index 0 is covered by boardUp(), which passed only with cards on the board.
                    auto b = board();
                    return b ? b->cards()[0]->refreshArea() : nullptr;
                  }),
            [] {
              auto tip = onPopupLayer<item::AlertWorkRefreshTip>();
              return tip && tip->okButton() && settled(*tip);
            },
            holdAs("price tip", [] { return onPopupLayer<item::AlertWorkRefreshTip>().get(); })});
  // Shared between the copies of the check that std::function may make; a bool captured by value
  // would be a separate one in each copy, and could not be set from a lambda that is not mutable.
  auto sawPresentation = std::make_shared<bool>(false);
  walk.add({"refreshed job board",
            tapOn(stage,
                  [] {
                    auto tip = onPopupLayer<item::AlertWorkRefreshTip>();
                    return tip ? platform::DisplayObjectPtr(tip->okButton()) : nullptr;
                  }),
            [sawPresentation, boardUp] {
              // The old board is still the open alert when OK is tapped and would pass boardUp()
              // at once. Having seen a presentation proves that the refresh took place. It is
              // noticed only if a check falls within it, so the check must be asked repeatedly.
              if (auto b = board(); b && b->presenting()) *sawPresentation = true;
              // The top bar's counters have counted to the purse.
              json shown = counters();
              const auto& money = role()->bag()->currency();
              // The counters run towards the new amounts, so they are compared with the purse
              // before the board is held. A counter that was not found reads -1, which cannot
              // equal a purse of 0 or more.
              return *sawPresentation && boardUp() &&
                     shown.value("GoldItem", -1) == money->gold()->value() &&
                     shown.value("CashItem", -1) == money->cash()->value();
            },
            holdAs("refreshed", [] { return board().get(); })});
  // A card without needs of ability, and the confirmation's OK.
  walk.add(
      {"job confirmation",
       tapOn(stage,
             [] {
               // Which cards are offered depends on the refresh. If each of them needs an ability,
               // the target is null and the action answers "nothing to tap".
               auto b = board();
               if (b)
                 for (const auto& card : b->cards())
                   if (Common::getConfigValue("sys_job", std::to_string(card->id()), "need_ability")
                           .empty())
                     return platform::DisplayObjectPtr(card);
               return platform::DisplayObjectPtr();
             }),
       [] {
         auto tip = onPopupLayer<item::AlertWorkedTip>();
         return tip && tip->okButton() && settled(*tip);
       },
       holdAs("confirmation", [] { return onPopupLayer<item::AlertWorkedTip>().get(); })});
  // The start story, held at its first line, then played through on the way to the first step.
  walk.add({"job start story",
            tapOn(stage,
                  [] {
                    auto tip = onPopupLayer<item::AlertWorkedTip>();
                    return tip ? platform::DisplayObjectPtr(tip->okButton()) : nullptr;
                  }),
            storyWaits,
            holdAs("start story", [] { return onPopupLayer<item::AlertWorkStoryItem>().get(); })});
  // The action does nothing and reports success; the check then waits until the story is gone and
  // the steps' popup has come to rest.
  walk.add({"job steps", [] { return std::string(); }, betweenSteps(working),
            [me] {
              if (auto w = me.lock(); w && working()) w->holdStep("working", *working());
            },
            false, std::chrono::seconds{0}, true});
  // The close button: a job under way leads back to the main screen.
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto w = working();
                    return w ? platform::DisplayObjectPtr(w->closeButton()) : nullptr;
                  }),
            mainUp});
  // The work entry resumes the job under way with its next step; Continue plays the others up
  // to the result.
  nextStep(me, walk, stage, 2, workEntry());
  // A special job's own card.
  walk.add({"special job",
            tapOn(stage,
                  [] {
                    // Null while a popup is still the navigator's alert, so the special job's
                    // button is tapped only from the main screen itself.
                    auto main = bareMainScreen();
                    return main ? platform::DisplayObjectPtr(rightButton<item::ExpandItem>(*main))
                                : nullptr;
                  }),
            [] {
              auto popup = std::dynamic_pointer_cast<item::AlertWorkExpandItem>(
                  Navigator::getInstance()->alert());
              // The popup may be open before its card is there, so the card is asked for too.
              return popup && popup->card() && settled(*popup);
            },
            holdAs("special job", [] { return Navigator::getInstance()->alert().get(); })});
  walk.add({"",
            tapOn(stage,
                  [] {
                    // Looked up again, as steps share no pointers to popups.
                    auto popup = std::dynamic_pointer_cast<item::AlertWorkExpandItem>(
                        Navigator::getInstance()->alert());
                    return popup ? platform::DisplayObjectPtr(popup->closeButton()) : nullptr;
                  }),
            mainUp});
  // The contest's start story, held at its first line and played through, then its preview,
  // whose card's tap says the contest is not open.
  walk.add({"contest start story",
            tapOn(stage,
                  [] {
                    auto main = bareMainScreen();
                    return main ? platform::DisplayObjectPtr(rightButton<item::PlayItem>(*main))
                                : nullptr;
                  }),
            storyWaits, holdAs("contest start story", [] {
              return onPopupLayer<item::AlertWorkStoryItem>().get();
            })});
  walk.add({"contest preview", [] { return std::string(); },
            [] {
              auto popup = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(
                  Navigator::getInstance()->alert());
              // The story stands on the popup layer and not as the navigator's alert, so the
              // preview could be found beneath it. The story must be gone before the preview is
              // held.
              return popup && popup->card() && !onPopupLayer<item::AlertWorkStoryItem>() &&
                     settled(*popup);
            },
            holdAs("contest preview", [] { return Navigator::getInstance()->alert().get(); }),
            false, std::chrono::seconds{0}, true});
  walk.add({"contest preview message",
            tapOn(stage,
                  [] {
                    auto popup = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(
                        Navigator::getInstance()->alert());
                    // The card takes no taps: the popup hears them.
                    return popup && popup->card() ? platform::DisplayObjectPtr(popup) : nullptr;
                  }),
            [] {
              auto box = onPopupLayer<item::AlertTip>();
              return box && box->closeButton() && settled(*box);
            },
            [me] {
              // Does the work of holdAs() by hand, since the message's text has to be added to the
              // entry hold() appends. reached_ is set last and only when the message box was
              // there, so a true value means the final screen was recorded.
              auto w = me.lock();
              auto box = onPopupLayer<item::AlertTip>();
              if (!w || !box) return;
              w->hold("preview message", *box);
              w->dump_.back()["text"] = item::AlertTip::textOf(box->data(), "text");
              w->reached_ = true;
            }});
  // Ends once the message box is gone. It does not wait for the main screen, because the contest
  // preview beneath is not closed by these steps.
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto box = onPopupLayer<item::AlertTip>();
                    return box ? platform::DisplayObjectPtr(box->closeButton()) : nullptr;
                  }),
            [] { return !onPopupLayer<item::AlertTip>(); }});
}
