/*
 * Adds steps to a DriverWalk that tap and swipe from the main screen through the job leaderboard,
 * the podium and the talent leaderboard, and keeps what each showed as JSON. A step pairs an
 * action, which returns an empty string or the reason it could not be made, with the condition for
 * the screen it leads to and, where a screen is to be kept, a callback that holds it. The order
 * matters, since each step starts from the screen the one before it left. Popups are looked up
 * anew whenever an action, condition or callback runs, as none of them exists yet when the steps
 * are added.
 */
#include "RanksWalk.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/tween/Tweener.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Stage = std::weak_ptr<platform::Stage>;
using Target = std::function<platform::DisplayObjectPtr()>;

// Ids as velisse_test::menuButton takes them. The step that taps an entry expects its own board to
// come up, so an id and the condition used with it have to change together.
constexpr int TALENT_ENTRY = 10;
constexpr int JOB_ENTRY = 11;
// Swipes the menu may take to bring an entry into its window.
constexpr int MENU_SWIPES = 4;

// Null both when no popup is open and when the open one is of another type, so callers need a
// single test. The two lookups below work the same way.
std::shared_ptr<item::AlertWorkTopItem> jobBoard() {
  return std::dynamic_pointer_cast<item::AlertWorkTopItem>(Navigator::getInstance()->alert());
}

std::shared_ptr<item::AlertWorkPreTopItem> podium() {
  return std::dynamic_pointer_cast<item::AlertWorkPreTopItem>(Navigator::getInstance()->alert());
}

std::shared_ptr<item::AlertTalentTopItem> talentBoard() {
  return std::dynamic_pointer_cast<item::AlertTalentTopItem>(Navigator::getInstance()->alert());
}

// Part of the condition for every board here: a screen is not held while a reply that could still
// change it is under way.
bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

// The main screen with nothing over it, at rest.
bool onMainScreen() {
  // The two closing steps wait on this, so a popup that is still the navigator's alert keeps them
  // waiting even if the main screen already shows behind it.
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  return main && nav->ui() == main && nav->current() == Navigator::GAME && !nav->alert() && idle();
}

// A page slider neither under a finger nor sliding.
bool sliderAtRest(const item::SlideItem& slider) {
  // The slide is looked for as a tween of the content layer, not of the slider itself. A slider
  // that has no content layer yet counts as not at rest.
  auto content = slider.contentLayer();
  return content && !slider.dragging() && !platform::Tweener::isTweening(content);
}

// The file name of the asset a picture was made from. A missing picture, a source of another kind
// and an empty asset pointer all read as an empty string.
std::string sourceOf(const item::ImagePtr& picture) {
  if (!picture) return "";
  if (const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture->source());
      entry && *entry) {
    std::string path = (*entry)->path();
    // "a/b/c.png" gives "c.png". Without a slash find_last_of returns npos, and npos + 1 wraps to
    // 0, so the whole path is kept.
    return path.substr(path.find_last_of('/') + 1);
  }
  return "";
}

// A text field that is missing and one that is empty read the same in the dump.
template <class T>
std::string textOf(const std::shared_ptr<T>& text) {
  return text ? text->text() : "";
}

json dotsOf(const item::PagesBarPtr& dots) {
  if (!dots) return nullptr;
  return {{"count", dots->count()}, {"index", dots->index()}};
}

// Null stands for a button the board does not have, which the dump so keeps apart from one that is
// there but hidden.
json buttonOf(const item::ButtonPtr& button) {
  if (!button) return nullptr;
  return {{"visible", button->visible()}, {"x", button->x()}};
}

// A tap where the stage's hit test reaches the target; why not, when it cannot be made.
std::function<std::string()> tapOn(const Stage& stage, Target target) {
  // The target is a function because the step is made long before its popup opens; it is asked
  // only when the tap is due. A null target becomes the step's failure text rather than a crash.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

// A finger's swipe across `over` from a point of it, `dx` sideways (negative: to the next page).
std::function<std::string()> swipeOver(const Stage& stage,
                                       std::function<platform::DisplayObjectPtr()> over,
                                       platform::Point from, double dx) {
  // `from` is in the coordinates of the object swiped and is turned into a stage point here, while
  // `dx` is added afterwards and so counts in stage units.
  return [stage, over = std::move(over), from, dx]() -> std::string {
    auto s = stage.lock();
    auto o = over();
    if (!s) return "no stage";
    if (!o) return "nothing to swipe";
    auto start = o->localToGlobal(from);
    testsupport::ScreenTap::swipe(*s, start, {start.x + dx, start.y}, 4);
    return "";
  };
}

// Lines of all the pages, not only the one in view, as one array per page in page order. A line
// without a row gets null there, so it cannot be taken for row 0.
json jobLines(const item::AlertWorkTopItem& board) {
  json pages = json::array();
  for (int page = 0; page < item::AlertWorkTopItem::PAGES; ++page) {
    json lines = json::array();
    for (const auto& line : board.lines(page))
      lines.push_back({{"type", line->type()},
                       {"top", line->top()},
                       {"row", line->hasRow() ? line->row() : json()},
                       {"place", textOf(line->place())},
                       {"name", textOf(line->name())},
                       {"job", textOf(line->job())},
                       {"figure", textOf(line->figure())},
                       {"x", line->x()},
                       {"y", line->y()}});
    pages.push_back(lines);
  }
  return pages;
}

// The board's own page and its slider's index are kept side by side, so the dump shows it if the
// two disagree; -1 means there is no slider.
json jobBoardShown(const item::AlertWorkTopItem& board) {
  return {{"page", board.page()},
          {"sliderIndex", board.slider() ? board.slider()->index() : -1},
          {"dots", dotsOf(board.dots())},
          {"header", sourceOf(board.header())},
          {"headings",
           {sourceOf(board.placeHeading()), sourceOf(board.nameHeading()),
            sourceOf(board.jobHeading()), sourceOf(board.figureHeading())}},
          {"period", textOf(board.periodText())},
          {"claim", buttonOf(board.claimButton())},
          {"previous", buttonOf(board.previousButton())},
          {"lines", jobLines(board)},
          {"reply", board.lastReply().toJson()}};
}

json podiumShown(const item::AlertWorkPreTopItem& p) {
  json places = json::array();
  for (const auto& place : p.places())
    places.push_back({{"index", place->index()}, {"person", place->person()}, {"x", place->x()}});
  json cards = json::array();
  for (const auto& card : p.cards()) {
    // An empty place in the list stays as null, so that each card after it keeps its index in the
    // dump.
    if (!card) {
      cards.push_back(nullptr);
      continue;
    }
    cards.push_back({{"icon", card->icon()},
                     {"name", textOf(card->snameText())},
                     {"job", textOf(card->value1Text())},
                     {"talent", textOf(card->value2Text())},
                     {"total", textOf(card->valueText())},
                     {"x", card->x()},
                     {"y", card->y()}});
  }
  return {{"category", p.category()},
          {"page", p.slider() ? p.slider()->index() : -1},
          {"dots", dotsOf(p.dots())},
          {"podium", sourceOf(p.podium())},
          {"title", textOf(p.title())},
          {"places", places},
          {"cards", cards},
          {"reply", p.reply().toJson()}};
}

// Serves the ranking's lines and the player's own line alike, so both have the same fields in the
// dump.
json talentLine(const item::TopsItem& line) {
  return {{"line", line.line()},
          {"place", textOf(line.place())},
          {"name", textOf(line.name())},
          {"value", textOf(line.value())},
          {"scheme", line.colorType()},
          {"visible", line.visible()},
          {"y", line.y()}};
}

json talentBoardShown(const item::AlertTalentTopItem& board) {
  json lines = json::array();
  for (const auto& line : board.lines()) lines.push_back(talentLine(*line));
  return {{"page", board.page()},
          {"type", board.type()},
          {"code", board.code()},
          {"dots", dotsOf(board.dots())},
          {"header", sourceOf(board.header())},
          {"title", sourceOf(board.title())},
          {"tip", textOf(board.tip())},
          {"reward", buttonOf(board.rewardButton())},
          {"lines", lines},
          {"own", board.ownLine() ? talentLine(*board.ownLine()) : json()},
          {"reply", board.lastReply().toJson()}};
}

// The job leaderboard on `page`, its ranking shown and its slider at rest.
bool jobBoardUp(int page) {
  // The page number alone would not do: the slide may still run, the ranking may not have come, or
  // pictures may be missing. All of it has to hold in the same check.
  auto b = jobBoard();
  return b && b->ranked() && b->page() == page && b->slider() && sliderAtRest(*b->slider()) &&
         idle() && velisse_test::picturesIn(*b);
}

// The podium built and on `page`.
bool podiumUp(int page) {
  // The page is read from the slider here, so the slider has to exist before its index is asked.
  auto p = podium();
  return p && p->filled() && p->slider() && p->slider()->index() == page &&
         sliderAtRest(*p->slider()) && idle() && velisse_test::picturesIn(*p);
}

// The talent leaderboard on `page`, showing that page's ranking, its list at rest.
bool talentBoardUp(int page) {
  auto b = talentBoard();
  // Keeps waiting as long as records() still has entries, even when the page number is already
  // right.
  if (!b || b->page() != page || !b->records().empty() || !idle()) return false;
  auto reply = b->lastReply().toJson();
  // The reply has to carry the type and code the board now stands on; otherwise the previous
  // page's reply would pass for the new one right after a swipe. The object test comes first
  // because value() throws on JSON that is not an object.
  if (!reply.is_object() || reply.value("type", -1) != b->type() ||
      reply.value("code", -1) != b->code())
    return false;
  const auto& list = b->list();
  auto content = list ? list->contentLayer() : nullptr;
  // Both pages are tested alike, so the content has to be back within one unit of x 0 after the
  // page has turned as well.
  if (!content || list->dragging() || std::abs(content->x()) >= 1) return false;
  const auto& speed = list->speed();
  // The squared speed is compared, which saves the root: under 0.25 means slower than 0.5. A speed
  // of (0.3, 0.3) gives 0.18 and passes, (0.5, 0) gives 0.25 and does not.
  return speed.x * speed.x + speed.y * speed.y < 0.25 && velisse_test::picturesIn(*b);
}

bool menuAtRest() {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  return main && main->menu()->slider() && sliderAtRest(*main->menu()->slider());
}

// False as well when the stage is gone or there is no such entry.
bool tappable(const Stage& stage, const platform::DisplayObjectPtr& o) {
  auto s = stage.lock();
  return s && o && testsupport::ScreenTap::find(*s, *o).tapped;
}

// Swipes the menu a page towards the entry, as a finger does, until it can be tapped.
void bringEntry(DriverWalk& walk, const Stage& stage, int id, int swipes) {
  // Adds one step, whose callback adds another with one swipe less while the entry still cannot be
  // tapped. Starting from 4 that makes at most four steps; after the last, the tap step that
  // follows reports why it fails. The steps after the entry's are already added by then, so the
  // order holds only if a step added from a callback runs before them. The callback keeps `walk`
  // by reference, so the walk has to outlive its steps.
  walk.add({"",
            [stage, id]() -> std::string {
              auto s = stage.lock();
              auto main = cc::vyx::velisse::ui::MainUI::ui();
              auto button = velisse_test::menuButton(id);
              if (!s || !main || !button) return "the menu has no entry " + std::to_string(id);
              // Nothing to swipe: the action succeeds at once and the condition only checks that
              // the menu is at rest.
              if (tappable(stage, button)) return "";
              auto menu = main->menu();
              double y = menu->y() + menu->height() / 2;
              double w = s->stageWidth();
              // Towards the entry's page: the next one while it lies right of the window.
              bool next = button->localToGlobal({0, 0}).x >= 0;
              testsupport::ScreenTap::swipe(*s, {w * (next ? 0.8 : 0.15), y},
                                            {w * (next ? 0.15 : 0.8), y}, 4);
              return "";
            },
            menuAtRest,
            [&walk, stage, id, swipes] {
              if (swipes > 1 && !tappable(stage, velisse_test::menuButton(id)))
                bringEntry(walk, stage, id, swipes - 1);
            }});
}

}  // namespace

RanksWalk::RanksWalk(Node node) : node_(std::move(node)) {}

// The variable may be unset, and a string_view must not be made from null, so the pointer is
// tested first.
bool RanksWalk::wanted() {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "ranks";
}

// Appends one entry, so the dump follows the order of the steps. The girl is the first in the
// role's list, or an empty name when there is none.
void RanksWalk::hold(const std::string& name, const platform::DisplayObject& screen, json shown) {
  const auto& role = cc::vyx::velisse::data::UserData::getInstance()->role();
  const auto& girls = role->girls()->list();
  json held = {{"screen", name},
               {"shown", std::move(shown)},
               {"tree", node_(screen)},
               {"role",
                {{"funKey", Common::getFunKey()},
                 {"girl", !girls.empty() && girls[0] ? girls[0]->name() : ""}}}};
  dump_.push_back(std::move(held));
}

void RanksWalk::add(const std::shared_ptr<RanksWalk>& self, DriverWalk& walk,
                    const std::weak_ptr<platform::Stage>& stage) {
  // The callbacks hold the walk weakly: the steps do not keep it alive, and a callback that runs
  // after it is gone records nothing.
  std::weak_ptr<RanksWalk> me = self;
  // Makes the callback for a given name. The popup is looked up when the callback runs, and
  // nothing is recorded if it has closed by then. The two makers below differ only in the popup
  // and in what is read from it.
  auto holdJobBoard = [me](std::string name) {
    return [me, name = std::move(name)] {
      auto w = me.lock();
      if (auto b = jobBoard(); w && b) w->hold(name, *b, jobBoardShown(*b));
    };
  };
  auto holdPodium = [me](std::string name) {
    return [me, name = std::move(name)] {
      auto w = me.lock();
      if (auto p = podium(); w && p) w->hold(name, *p, podiumShown(*p));
    };
  };
  auto holdTalentBoard = [me](std::string name) {
    return [me, name = std::move(name)] {
      auto w = me.lock();
      if (auto b = talentBoard(); w && b) w->hold(name, *b, talentBoardShown(*b));
    };
  };
  // Null while the board or its slider is missing, which swipeOver reports as nothing to swipe.
  auto boardPage = [] {
    return platform::DisplayObjectPtr(jobBoard() ? jobBoard()->slider() : nullptr);
  };
  // From the right of a page to its left: the next page.
  const platform::Point boardFrom{item::AlertWorkTopItem::PAGE * 0.8,
                                  item::AlertWorkTopItem::PAGE_HEIGHT / 2.0};
  // Negative, so the finger goes left: from 0.8 of the page's width by 0.7 of it, with a page of
  // 100 from 80 to 10.
  const double boardSwipe = -item::AlertWorkTopItem::PAGE * 0.7;

  // The job ranking's entry, from the main screen as it was held.
  bringEntry(walk, stage, JOB_ENTRY, MENU_SWIPES);
  walk.add({"job leaderboard", tapOn(stage, [] { return velisse_test::menuButton(JOB_ENTRY); }),
            [] { return jobBoardUp(0); }, holdJobBoard("job board")});
  // The condition names the exact page, so a swipe that falls back to page 0 or runs on to page 2
  // does not pass for this one.
  walk.add({"job leaderboard: page 1", swipeOver(stage, boardPage, boardFrom, boardSwipe),
            [] { return jobBoardUp(1); }, holdJobBoard("job board, page 1")});
  walk.add({"job leaderboard: page 2", swipeOver(stage, boardPage, boardFrom, boardSwipe),
            [] { return jobBoardUp(2); }, holdJobBoard("job board, page 2")});

  // Last period's podium of the page's category, and its pages of cards.
  auto podiumPage = [] {
    return platform::DisplayObjectPtr(podium() ? podium()->slider() : nullptr);
  };
  const platform::Point podiumFrom{item::AlertWorkPreTopItem::PAGE * 0.8,
                                   item::AlertWorkPreTopItem::PAGE_HEIGHT / 2.0};
  // A shorter way than on the board: with a page of 100 from 80 to 20.
  const double podiumSwipe = -item::AlertWorkPreTopItem::PAGE * 0.6;
  walk.add({"previous period podium",
            tapOn(stage,
                  [] {
                    auto b = jobBoard();
                    return b ? platform::DisplayObjectPtr(b->previousButton()) : nullptr;
                  }),
            [] { return podiumUp(0); }, holdPodium("podium")});
  walk.add({"previous period podium: places 1 to 3",
            swipeOver(stage, podiumPage, podiumFrom, podiumSwipe), [] { return podiumUp(1); },
            holdPodium("podium, page 1")});
  walk.add({"previous period podium: places 4 and 5",
            swipeOver(stage, podiumPage, podiumFrom, podiumSwipe), [] { return podiumUp(2); },
            holdPodium("podium, page 2")});
  // Back: a new job leaderboard on its first page, closed.
  walk.add({"job leaderboard: back from the podium",
            tapOn(stage,
                  [] {
                    auto p = podium();
                    return p ? platform::DisplayObjectPtr(p->closeButton()) : nullptr;
                  }),
            [] { return !podium() && jobBoardUp(0); }, holdJobBoard("job board, back")});
  // Holds no screen. The board has to go before the menu can be swiped for the next entry.
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto b = jobBoard();
                    return b ? platform::DisplayObjectPtr(b->closeButton()) : nullptr;
                  }),
            onMainScreen});

  // The talent ranking's entry, its first page and the week's job total.
  bringEntry(walk, stage, TALENT_ENTRY, MENU_SWIPES);
  walk.add({"talent leaderboard",
            tapOn(stage, [] { return velisse_test::menuButton(TALENT_ENTRY); }),
            [] { return talentBoardUp(0); }, holdTalentBoard("talent board")});
  // The swipe starts in the middle of the list and goes left by 0.4 of the view's width, ending at
  // about a tenth of it.
  walk.add({"talent leaderboard: page 1",
            swipeOver(
                stage,
                [] {
                  auto b = talentBoard();
                  return platform::DisplayObjectPtr(b ? b->list() : nullptr);
                },
                {item::AlertTalentTopItem::VIEW_WIDTH / 2.0,
                 item::AlertTalentTopItem::VIEW_HEIGHT / 2.0},
                -item::AlertTalentTopItem::VIEW_WIDTH * 0.4),
            [] { return talentBoardUp(1); }, holdTalentBoard("talent board, page 1")});
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto b = talentBoard();
                    return b ? platform::DisplayObjectPtr(b->closeButton()) : nullptr;
                  }),
            onMainScreen, [me] {
              // Set only when the last board has closed and the main screen is bare again, so a
              // walk stuck on closing it does not count as having reached its end.
              if (auto w = me.lock()) w->reached_ = true;
            }});
}
