/*
 * Plays a date in two halves, starting one from the chooser and seeing one through to its reward,
 * and dumps the screens on the way. The environment variable read in the constructor decides which
 * half add() queues, though addStart() and addFinish() can also be called directly, one after the
 * other on the same object. Conditions look at the popup on top and at the requests in flight, so
 * the steps follow the server's pace and not a fixed delay. The reward is the exception in form:
 * its condition also taps stories and news away while it waits. The steps hold the walk weakly, so
 * the caller must keep it alive.
 */
#include "DateWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/display/IApp.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;

// Compared with a menu button's own id(), not with its position in the menu.
constexpr int DATE_ENTRY = 5;
// A date of the walk's server lasts seconds; its end is waited for that long at most.
constexpr std::chrono::seconds DATE_WAIT{60};
// Frames between two taps on a story or a news, as a player's taps come.
constexpr int TAP_REST = 6;
using Target = std::function<platform::DisplayObjectPtr()>;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

bool settled(const platform::DisplayObject& screen) {
  // Pictures alone are not enough: a reply still under way can rebuild the screen that is about to
  // be tapped or dumped.
  return DriverWalk::picturesIn(screen) && idle();
}

template <class T>
std::shared_ptr<T> onPopupLayer() {
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  // Runs from the last child down, so the topmost match wins: with three children it looks at 2, 1
  // and 0. Without a layer it starts at -1 and the loop is skipped.
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto found = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return found;
  return nullptr;
}

std::shared_ptr<item::AlertDateItem> chooser() {
  // Null while another popup, such as the date in progress, is on top; the conditions below use
  // that to tell the two apart.
  return std::dynamic_pointer_cast<item::AlertDateItem>(Navigator::getInstance()->alert());
}

std::shared_ptr<item::AlertDateingItem> dating() {
  return std::dynamic_pointer_cast<item::AlertDateingItem>(Navigator::getInstance()->alert());
}

std::string valueOf(const item::IconRowItem& chip) {
  // A chip without a number and a number without a value both read as an empty string.
  return chip.number() && chip.number()->value() ? *chip.number()->value() : "";
}

json chooserSummary(const item::AlertDateItem& c) {
  json cards = json::array();
  // A card without a date is kept with id 0 and not active, so the cards keep their order. A card
  // counts as grey when its picture carries a filter.
  for (const auto& card : c.cards())
    cards.push_back({{"id", card->date() ? card->date()->id() : 0},
                     {"active", card->date() && card->date()->active()},
                     {"checked", card->checked()},
                     {"grey", card->picture() && !card->picture()->filters().empty()}});
  json events = json::array();
  for (const auto& slot : c.eventSlots()) events.push_back(slot.text->text());
  return {{"cards", cards},
          {"pages", c.slider()->count()},
          {"line1", c.line1()->text()},
          {"line2", c.line2()->text()},
          {"date", c.dateButton()->visible()},
          {"boost", c.boostButton()->visible()},
          {"events", events}};
}

json datingSummary(const item::AlertDateingItem& d) {
  json rows = json::array();
  for (const auto& row : d.currencyRows())
    rows.push_back({{"type", row.type}, {"text", valueOf(*row.chip)}});
  // A hidden countdown is written as an empty text, whatever text it still holds. The rate is read
  // only from a reply that is an object, because value() throws on other json types; before the
  // reply it is null.
  return {{"countdown", d.countdown()->visible() ? d.countdown()->text()->text() : ""},
          {"finish", d.finishButton()->visible()},
          {"rows", rows},
          {"ability", d.abilityChip() ? valueOf(*d.abilityChip()) : ""},
          {"rate", d.reply().is_object() ? d.reply().value("reward_rate", json()) : json()}};
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const std::weak_ptr<platform::Stage>& stage, Target target) {
  // The stage is held weakly and the target is looked up when the tap is due, so a step can be
  // queued before its popup exists. An empty string means the tap was made.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

Target menuEntry() {
  return [] {
    // Null before the main screen exists or when no button has the id; the tap then answers
    // "nothing to tap".
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    if (!main) return platform::DisplayObjectPtr();
    for (const auto& button : main->menu()->buttons())
      if (button->id() == DATE_ENTRY) return platform::DisplayObjectPtr(button);
    return platform::DisplayObjectPtr();
  };
}

// The reward played through as a player sees it: each event story's line tapped on, each news
// closed by a tap anywhere once it takes one; true once nothing of it is left on the screen.
std::function<bool()> playedThrough(const std::weak_ptr<platform::Stage>& stage) {
  // Shared, because a std::function can be copied and the copies must count down the same rest.
  auto rest = std::make_shared<int>(0);
  return [stage, rest] {
    auto d = dating();
    auto s = stage.lock();
    // Until the reward's reply is in, nothing is tapped and the step is not done.
    if (!d || !s || d->reply().is_null()) return false;
    // After a tap the count is 6: the next six calls lower it to 0 and return false, and the
    // seventh looks at the screen again.
    if (*rest > 0) {
      --*rest;
      return false;
    }
    if (auto story = onPopupLayer<item::AlertStoryItem>()) {
      // A dialog that takes no mouse yet is left for a later call; a tap now would be wasted.
      if (const auto& box = story->dialogs(); box && box->mouseEnabled()) {
        testsupport::ScreenTap::tap(*s, *box);
        *rest = TAP_REST;
      }
      return false;
    }
    if (auto news = onPopupLayer<item::AlertNewsItem>()) {
      // A news is tapped only once it is armed. The spot does not have to hit a button, since a
      // tap anywhere closes it.
      if (news->clickArmed()) {
        testsupport::ScreenTap::tapAt(*s, {10, 10});
        *rest = TAP_REST;
      }
      return false;
    }
    // Reached with no story and no news on the layer. The date may still be between two of them,
    // so it must also have stopped presenting.
    return !d->presenting() && settled(*d);
  };
}

}  // namespace

DateWalk::DateWalk(Node node) : node_(std::move(node)) {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  // Read once here, so add() and outcome() agree on the half being played.
  finishing_ = walk && std::string_view(walk) == "date-finish";
}

bool DateWalk::wanted() {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && (std::string_view(walk) == "date" || std::string_view(walk) == "date-finish");
}

std::string DateWalk::outcome() const {
  // A walk that did not get to its last screen has the same word in both halves.
  if (!reached_) return "walk-stopped";
  return finishing_ ? "date-rewarded" : "dated";
}

json DateWalk::roleOf() {
  const auto& date = role()->date();
  // The time left is asked for only when a date is under way; id 0 means none, and the time is
  // then written as 0.
  return {{"id", date->id()},
          {"left", date->id() != 0 ? date->rewardTime()->time() : 0},
          {"buffTime", date->buffTime()}};
}

void DateWalk::hold(const std::string& name, const platform::DisplayObject& screen) {
  json held = {{"screen", name}, {"tree", node_(screen)}, {"date", roleOf()}};
  const auto& money = role()->bag()->currency();
  held["purse"] = {{"cash", money->cash()->value()}, {"gold", money->gold()->value()}};
  // What is on top decides which summary goes in, so an entry has a chooser part, a dating part or
  // neither, as on the main screen.
  if (auto c = chooser()) held["chooser"] = chooserSummary(*c);
  if (auto d = dating()) held["dating"] = datingSummary(*d);
  dump_.push_back(std::move(held));
}

void DateWalk::add(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                   const std::weak_ptr<platform::Stage>& stage) {
  if (self->finishing_)
    addFinish(self, walk, stage);
  else
    addStart(self, walk, stage);
}

void DateWalk::addStart(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                        const std::weak_ptr<platform::Stage>& stage) {
  // Weak, so the queued steps and the walk do not keep each other alive.
  std::weak_ptr<DateWalk> me = self;
  auto chooserUp = [] {
    auto c = chooser();
    // The cards must be there as well, since pictures can all be in on a chooser that has not been
    // filled yet.
    return c && !c->cards().empty() && settled(*c);
  };
  walk.add({"date chooser",
            [me, tap = tapOn(stage, menuEntry())]() -> std::string {
              // The main screen is dumped before the tap, because the tap puts the chooser over
              // it.
              if (auto w = me.lock(); w && cc::vyx::velisse::ui::MainUI::ui())
                w->hold("main screen", *cc::vyx::velisse::ui::MainUI::ui());
              return tap();
            },
            chooserUp,
            [me] {
              if (auto w = me.lock(); w && chooser()) w->hold("chooser", *chooser());
            }});
  walk.add({"date in progress",
            tapOn(stage,
                  [] {
                    auto c = chooser();
                    return c ? platform::DisplayObjectPtr(c->dateButton()) : nullptr;
                  }),
            [] {
              auto d = dating();
              // A visible countdown is the sign that the date has begun.
              return d && d->countdown()->visible() && settled(*d);
            },
            [me] {
              auto w = me.lock();
              if (!w || !dating()) return;
              w->hold("dating", *dating());
              // The start half ends here, with the date still running.
              w->reached_ = true;
            }});
}

void DateWalk::addFinish(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                         const std::weak_ptr<platform::Stage>& stage) {
  std::weak_ptr<DateWalk> me = self;
  auto holdDating = [me](const char* name) {
    return [me, name] {
      // The popup is looked up again when the step ends, since it may have closed by then.
      if (auto w = me.lock(); w && dating()) w->hold(name, *dating());
    };
  };
  walk.add({"resumed date", tapOn(stage, menuEntry()),
            [] {
              auto d = dating();
              // No countdown is asked for: a date resumed late may have run out already.
              return d && settled(*d);
            },
            holdDating("resumed")});
  // Nothing to tap: the countdown runs out into Finish.
  walk.add({"date over", [] { return std::string(); },
            [] {
              auto d = dating();
              // The Finish button shows once the time is up; the next step needs it to tap.
              return d && d->finishButton()->visible() && settled(*d);
            },
            holdDating("over"), false, DATE_WAIT});
  walk.add({"date reward",
            tapOn(stage,
                  [] {
                    auto d = dating();
                    return d ? platform::DisplayObjectPtr(d->finishButton()) : nullptr;
                  }),
            playedThrough(stage), holdDating("reward"), false, DATE_WAIT});
  // The date was resumed from the menu, not from a chooser: close leads to the main screen,
  // whose date entry opens a new chooser.
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto d = dating();
                    return d ? platform::DisplayObjectPtr(d->closeButton()) : nullptr;
                  }),
            [] {
              auto nav = Navigator::getInstance();
              auto main = cc::vyx::velisse::ui::MainUI::ui();
              // The popup must be gone and the game's own screen current, or the next step would
              // tap a menu that is still covered.
              return nav->current() == Navigator::GAME && !nav->alert() && main && settled(*main);
            }});
  walk.add({"date chooser after the date", tapOn(stage, menuEntry()),
            [] {
              auto c = chooser();
              return c && !c->cards().empty() && settled(*c);
            },
            [me] {
              auto w = me.lock();
              if (!w || !chooser()) return;
              w->hold("chooser again", *chooser());
              // For the finish half this is the end: the date is over and a new one can be chosen.
              w->reached_ = true;
            }});
}
