/*
 * Walks through the daily rewards and the wishes of the main screen as a chain of steps given to a
 * DriverWalk, and records what the popups show on the way. A step has a name, an action that
 * returns an empty string or the reason it failed, a test for the state it waits for and, where
 * something is recorded, a function that passes the popup to hold(). The steps depend on their
 * order: each works on the popup an earlier one left up, and the rewards are closed before the
 * wishes are opened. The records gather in dump_, and reached_ is set at the end of the last step.
 */
#include "AwordsWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/item/shop/AlertWishItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Target = std::function<platform::DisplayObjectPtr()>;
using Stage = std::weak_ptr<platform::Stage>;

// Looked up anew on each call, so no step holds on to a role of its own.
const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

// Up once its pictures are in, no request waits and no reward is still flying.
bool settled(const platform::DisplayObject& screen) {
  // Requests and running actions are counted for the whole program, not for the given screen, so
  // one started elsewhere delays the step as well.
  return DriverWalk::picturesIn(screen) && vorn::net::HttpRequest::getInstance()->inFlight() == 0 &&
         cc::vyx::velisse::action::Action::runningCount() == 0;
}

// Null both when no alert is up and when the alert is of another type, so callers have to test the
// result before using it.
template <class T>
std::shared_ptr<T> popup() {
  return std::dynamic_pointer_cast<T>(Navigator::getInstance()->alert());
}

// The target is a function because the popup or button may not exist yet when the step is added;
// it is looked up at the moment of the tap. The stage is held weakly, so a waiting step does not
// keep it alive.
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

// The main screen's side button showing that picture.
platform::DisplayObjectPtr sideButton(const std::string& picture) {
  // Goes through the left column, then the right, and returns the first match, passing over
  // anything that is not a button with an asset picture as its up state. The slash before the name
  // keeps "wish" from matching a file such as "bigwish.png".
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto& column : {main->leftColumn(), main->rightColumn()})
    for (const auto& o : column) {
      auto b = std::dynamic_pointer_cast<item::Button>(o);
      auto up = b ? std::dynamic_pointer_cast<item::Image>(b->upState()) : nullptr;
      const auto* entry =
          up ? std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&up->source()) : nullptr;
      if (entry && *entry && (*entry)->path().find("/" + picture + ".png") != std::string::npos)
        return o;
    }
  return nullptr;
}

json rowsOf(const item::AlertAwordsItem& popup) {
  json out = json::array();
  for (const auto& row : popup.rows())
    out.push_back({{"id", row->id()},
                   {"type", row->type()},
                   {"state", row->state()},
                   {"name", row->nameText() ? row->nameText()->text() : ""}});
  return out;
}

// Reads the texts and buttons without null checks, so it needs a popup that is fully built; the
// steps call it once rewardsUp holds.
json pageOf(const item::AlertAwordsItem& popup) {
  return {{"page", popup.page()},
          {"title", popup.titleText()->text()},
          {"subtitle", popup.subtitleText()->text()},
          {"claim", popup.claimButton()->visible()},
          {"buyVip", popup.buyVipButton()->visible()},
          {"claimVip", popup.claimVipButton()->visible()},
          {"rows", rowsOf(popup)}};
}

// What the open box shows: each cell's prop and each chip's text, in order.
json openBoxOf(const item::AlertWishItem& popup) {
  json out = json::array();
  const auto& layer = popup.rewardLayer();
  // A missing reward layer gives an empty array. Children that are neither a cell with a prop nor
  // a chip are left out.
  for (int i = 0; layer && i < layer->numChildren(); ++i) {
    auto child = layer->getChildAt(i);
    if (auto cell = std::dynamic_pointer_cast<item::PropItem>(child); cell && cell->prop())
      out.push_back({{"team", cell->prop()->type()},
                     {"id", cell->prop()->id()},
                     {"count", cell->prop()->count()}});
    else if (auto chip = std::dynamic_pointer_cast<item::IconItem>(child))
      out.push_back({{"icon", chip->icon()}, {"value", chip->text() ? chip->text()->text() : ""}});
  }
  return out;
}

// A finger's swipe one page on across the slider.
std::function<std::string()> swipeOn(const Stage& stage, Target slider) {
  return [stage, slider = std::move(slider)]() -> std::string {
    auto s = stage.lock();
    auto o = slider();
    if (!s || !o) return "no slider";
    // The swipe is placed relative to the slider's position on the stage and runs 320 to the left:
    // with the slider at (40, 200) it goes from (440, 300) to (120, 300).
    auto at = o->localToGlobal({0, 0});
    double y = at.y + 100;
    testsupport::ScreenTap::swipe(*s, {at.x + 400, y}, {at.x + 80, y}, 4);
    // Success here means only that the swipe was made; whether the page turned is left to the
    // step's own test of page().
    return "";
  };
}

}  // namespace

// The given function describes a display object as JSON; hold() uses it for the tree of each
// record.
AwordsWalk::AwordsWalk(Node node) : node_(std::move(node)) {}

// Needs the exact word: an unset variable or a longer value gives false.
bool AwordsWalk::wanted() {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "awords";
}

// Needs a role that is logged in, with currencies 1 to 5 present, as each is dereferenced
// unchecked. The purse is ordered by type, so purse[0] is type 1. Entries are keyed by oid, and
// each holds type, id and count in that order.
json AwordsWalk::roleOf() {
  json purse = json::array();
  for (int type = 1; type <= 5; ++type)
    purse.push_back(role()->bag()->currency()->getCurrency(type)->value());
  json entries = json::object();
  for (const auto& prop : role()->bag()->list()->list())
    if (prop) entries[prop->oid()] = {prop->type(), prop->id(), prop->count()};
  return {{"purse", purse}, {"entries", entries}, {"vipTime", role()->vipTime()}};
}

// The role is read at the moment of the call, so comparing two records shows what the steps
// between them changed, such as a claimed gift or a wish paid for.
void AwordsWalk::hold(const std::string& name, const platform::DisplayObject& screen, json shown) {
  dump_.push_back(
      {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}, {"shown", std::move(shown)}});
}

void AwordsWalk::add(const std::shared_ptr<AwordsWalk>& self, DriverWalk& walk,
                     const Stage& stage) {
  // The recording functions hold the walk weakly, so the steps stored in DriverWalk do not keep it
  // alive; once it is gone they record nothing.
  std::weak_ptr<AwordsWalk> me = self;
  auto rewards = [] { return popup<item::AlertAwordsItem>(); };
  auto rewardsUp = [rewards] {
    auto p = rewards();
    // The popup can be up before its list has arrived, so a reply that is a JSON object is
    // required as well.
    return p && p->listReply().is_object() && settled(*p);
  };
  // Keeps the name as a bare pointer, so it has to be given a string literal or something that
  // lives as long as the steps.
  auto holdRewards = [me, rewards](const char* name) {
    return [me, rewards, name] {
      auto w = me.lock();
      if (auto p = rewards(); w && p) w->hold(name, *p, pageOf(*p));
    };
  };

  walk.add({"daily rewards: the pass", tapOn(stage, [] { return sideButton("awards"); }), rewardsUp,
            holdRewards("pass")});
  walk.add({"daily rewards: logins",
            swipeOn(stage,
                    [rewards] {
                      auto p = rewards();
                      // A popup that has gone gives null, which the action reports as the reason
                      // it could not be carried out.
                      return p ? platform::DisplayObjectPtr(p->slider()) : nullptr;
                    }),
            [rewardsUp, rewards] { return rewardsUp() && rewards()->page() == 1; },
            holdRewards("logins")});
  walk.add({"daily rewards: a login gift claimed",
            tapOn(stage,
                  [rewards] {
                    auto p = rewards();
                    return p ? platform::DisplayObjectPtr(p->claimButton()) : nullptr;
                  }),
            [rewardsUp, rewards] {
              // A settled popup alone would also fit the moment before the claim takes effect, so
              // the step waits for the first row to turn CLAIMED. This needs an account whose
              // first login gift can still be claimed.
              return rewardsUp() && !rewards()->rows().empty() &&
                     rewards()->rows()[0]->state() == item::AwordsItem::CLAIMED;
            },
            holdRewards("claimed")});
  // Records nothing and waits until no alert of any type is up, since the next step taps a button
  // of the main screen.
  walk.add({"",
            tapOn(stage,
                  [rewards] {
                    auto p = rewards();
                    return p ? platform::DisplayObjectPtr(p->closeButton()) : nullptr;
                  }),
            [] { return !Navigator::getInstance()->alert(); }});

  auto wishes = [] { return popup<item::AlertWishItem>(); };
  walk.add({"wishes", tapOn(stage, [] { return sideButton("wish"); }),
            [wishes] {
              auto p = wishes();
              return p && !p->pages().empty() && settled(*p);
            },
            [me, wishes] {
              auto w = me.lock();
              auto p = wishes();
              if (!w || !p) return;
              json boxes = json::array();
              // The boxes are recorded in page order, with the price as the text on the chip and
              // not as a number.
              for (const auto& box : p->pages())
                boxes.push_back({{"id", box->wish()->id()},
                                 {"type", box->wish()->currency()->type()},
                                 {"price", box->costChip()->text()->text()},
                                 {"caption", box->caption()->text()}});
              w->hold("wishes", *p, {{"boxes", boxes}, {"honor", p->honorCounter()->value()}});
            }});
  walk.add({"a wish played out",
            tapOn(stage,
                  [wishes] {
                    auto p = wishes();
                    return p && !p->pages().empty() ? platform::DisplayObjectPtr(p->pages()[0])
                                                    : nullptr;
                  }),
            [wishes] {
              auto p = wishes();
              // An open box is not enough: the presentation must be over too, or the record could
              // miss rewards still to be shown.
              return p && p->open() && !p->presenting() && settled(*p);
            },
            [me, wishes] {
              auto w = me.lock();
              auto p = wishes();
              if (!w || !p) return;
              w->hold("wished", *p,
                      {{"box", p->current() ? p->current()->wish()->id() : 0},
                       {"open", openBoxOf(*p)},
                       {"honor", p->honorCounter()->value()}});
            }});
  // Taps the same first page as the step before; with the box open, that tap closes it.
  walk.add({"wishes: the box closed",
            tapOn(stage,
                  [wishes] {
                    auto p = wishes();
                    return p && !p->pages().empty() ? platform::DisplayObjectPtr(p->pages()[0])
                                                    : nullptr;
                  }),
            [wishes] {
              auto p = wishes();
              return p && !p->open() && settled(*p);
            },
            [me, wishes] {
              auto w = me.lock();
              auto p = wishes();
              if (!w || !p) return;
              w->hold("closed", *p, {{"open", openBoxOf(*p)}});
              // Set only when the closed box has been recorded, so a walk that stops earlier, or
              // finds the popup gone here, does not count as having reached its end.
              w->reached_ = true;
            }});
}
