/*
 * Plays one job, or the open contest, from the main screen through its steps to the result and
 * back, and records each screen with the job's state and the purse. Only the way to the first step
 * is laid out in advance. From there callbacks add the steps that follow, because how many there
 * are, and whether a show or news comes up, is known only while playing. All these ways meet in
 * atResult, which records the result, closes what lies over it and queues the final check.
 * Callbacks hold the walk weakly and do nothing once it is gone.
 */
#include "ResultWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertContestItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/item/news/AlertNews1Item.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/display/IApp.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Target = std::function<platform::DisplayObjectPtr()>;

// The first is compared with the ids of the menu's buttons, the second with a tab's type and with
// the hundreds of a card's id.
constexpr int WORK_ENTRY = 4;
constexpr int BOARD_CATEGORY = 2;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

// Searches from the last child, the topmost, down, so with several of a kind the one on top is
// found. Without a layer the loop starts at -1 and does not run.
template <class T>
std::shared_ptr<T> onPopupLayer() {
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto found = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return found;
  return nullptr;
}

// Tells how many of a kind are stacked, which closeResult uses to see one tip go while others of
// the same type stay.
template <class T>
int countOnPopupLayer() {
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  int count = 0;
  for (int i = 0; layer && i < layer->numChildren(); ++i)
    if (std::dynamic_pointer_cast<T>(layer->getChildAt(i))) ++count;
  return count;
}

// Asked along with the conditions on a screen's own state: its pictures are in and no request is
// under way that could still change it.
bool settled(const platform::DisplayObject& screen) {
  return velisse_test::picturesIn(screen) && idle();
}

// Looks at the navigator's alert, while onPopupLayer looks at the popup layer's children. Boards,
// steps, show and result are found here; stories, tips and news there. Null when another type is
// open.
template <class T>
std::shared_ptr<T> open() {
  return std::dynamic_pointer_cast<T>(Navigator::getInstance()->alert());
}

// The target is asked only when the step runs, since its popup is not open yet when the step is
// added.
std::function<std::string()> tapOn(const std::weak_ptr<platform::Stage>& stage, Target target) {
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

// Checks the navigator only; neither pictures nor requests are looked at, so a condition built on
// it adds settled().
std::shared_ptr<cc::vyx::velisse::ui::MainUI> bareMainScreen() {
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (nav->current() != Navigator::GAME || nav->alert() || !main) return nullptr;
  return main;
}

// Holds only with at least one card on the board, which lets the steps after it take
// cards().front().
bool boardUp() {
  auto b = open<item::AlertWorkItem>();
  return b && !b->presenting() && !b->cards().empty() && settled(*b);
}

// A story that is up, not read to its end, with its current line fully out: the point where it
// stands still until it is tapped.
bool storyWaits() {
  auto story = onPopupLayer<item::AlertWorkStoryItem>();
  return story && !story->finished() && story->dialogs() && story->dialogs()->complete();
}

// The moment at which Continue can be tapped: the button shows, no story lies over it and no
// action is still running.
bool betweenSteps() {
  auto w = open<item::AlertWorkingItem>();
  return w && !w->presenting() && w->continueButton()->visible() &&
         !onPopupLayer<item::AlertWorkStoryItem>() &&
         cc::vyx::velisse::action::Action::runningCount() == 0 && settled(*w);
}

// The result once its sequence has ended and its claim (if any) is answered.
bool resultDone() {
  auto r = open<item::AlertWorkResultItem>();
  return r && !r->presenting() && !onPopupLayer<item::AlertStoryItem>() &&
         cc::vyx::velisse::action::Action::runningCount() == 0 && settled(*r);
}

// The contest show with every rival's card risen into its row.
bool showRisen() {
  auto show = open<item::AlertContestItem>();
  // With no rivals the loop below would find nothing unrisen and pass at once, so an empty list is
  // ruled out first. The score layer has to be on the display list too.
  if (!show || show->rivalCards().empty() || !show->scoreLayer()->parent()) return false;
  for (const auto& card : show->rivalCards())
    if (!card->visible() || card->alpha() < 1) return false;
  return !onPopupLayer<item::AlertWorkStoryItem>() && settled(*show);
}

// The show's first places with every card risen into its row, no story over them.
bool topsRisen() {
  // The first places are on a layer of their own, which has to be on the display list and visible.
  // As in showRisen, an empty list does not count as risen.
  auto show = open<item::AlertContestItem>();
  if (!show || show->topCards().empty() || !show->topLayer()->parent() ||
      !show->topLayer()->visible())
    return false;
  for (const auto& card : show->topCards())
    if (!card->visible() || card->alpha() < 1) return false;
  return !onPopupLayer<item::AlertWorkStoryItem>() && settled(*show);
}

// The story of the girl's place over the show, the first places gone, its line typed out.
bool placementWaits() {
  auto show = open<item::AlertContestItem>();
  return show && !show->topLayer()->parent() && storyWaits();
}

// A news popup the result's sequence shows, spun in and holding, no story over it.
bool newsUp() {
  // The result has to be the open alert beneath it, so news that shows up elsewhere does not
  // count.
  auto news = onPopupLayer<item::AlertNewsItem>();
  return news && news->scaleX() == 1 && open<item::AlertWorkResultItem>() &&
         !onPopupLayer<item::AlertStoryItem>() && settled(*news);
}

// A missing row, a row without a number and a number without a value all read as an empty string.
std::string textOf(const std::shared_ptr<item::IconStateItem>& row) {
  return row && row->number() ? row->number()->value().value_or("") : "";
}

json cardsOf(const std::vector<item::ScoreItemPtr>& cards) {
  json out = json::array();
  for (const auto& card : cards)
    out.push_back({{"icon", card->icon()},
                   {"name", card->sname()},
                   {"value", card->value()},
                   {"y", card->y()}});
  return out;
}

// The job as the role's data has it, independent of what the screen shows, so the two can be
// compared in the dump. If the job's girl is not among the role's girls, the abilities stay an
// empty array.
json jobOf() {
  const auto& job = role()->job();
  json scores = json::array();
  for (const auto& score : job->contest()->ranking())
    scores.push_back({{"id", score->id()}, {"name", score->name()}, {"value", score->value()}});
  json abilities = json::array();
  if (auto girl = role()->girls()->getGirl(job->gfId()))
    for (const auto& a : girl->ability()->getAbilitys())
      abilities.push_back({{"type", a->type()}, {"level", a->value()}, {"exp", a->exp()}});
  return {{"id", job->id()},
          {"state", job->state()},
          {"steps", job->steps()},
          {"star", job->star()},
          {"place", job->contest()->place()},
          {"ranking", scores},
          {"abilities", abilities}};
}

}  // namespace

ResultWalk::ResultWalk(Node node) : node_(std::move(node)) {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  // Only the exact value "result-contest" picks the contest; any other value, or none, plays a job
  // from the board.
  contest_ = walk && std::string_view(walk) == "result-contest";
}

ResultWalk::ResultWalk(Node node, bool contest) : node_(std::move(node)), contest_(contest) {}

// What the result popup shows, as its texts read. Rows that are missing give empty strings, and a
// missing experience bar gives -1, which keeps it apart from a bar at 0.
json ResultWalk::resultOf(const item::AlertWorkResultItem& result) {
  json rewards = json::array();
  for (const auto& row : result.rewardRows())
    rewards.push_back({{"icon", row->iconPath()}, {"value", textOf(row)}});
  return {{"title", result.title()->text()},
          {"rows", result.rows().size()},
          {"stars", result.stars().size()},
          {"rank", textOf(result.rankRow())},
          {"figure", textOf(result.figureRow())},
          {"rewards", rewards},
          {"level", textOf(result.levelRow())},
          {"bar", result.expBar() ? result.expBar()->percent() : -1},
          {"cells", result.cells().size()},
          {"multiplier", result.multiplier()},
          {"close", result.closeButton()->visible()}};
}

// Looks at the popup layer at the moment it is called and adds steps for just what is there, so it
// must be called with the result up and its sequence ended. `back` is the condition that holds
// once the result has closed.
void ResultWalk::closeResult(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                             std::function<bool()> back,
                             std::function<void(const std::string&)> held) {
  // The reward tips of the achievements the result claimed, each closed by its button.
  int tips = countOnPopupLayer<item::AlertHonorRewardTip>();
  // `left` is the number of tips that remain after each tap. With two tips it runs 1, then 0: the
  // first tap waits until one is left, the second until none is. The step that only waits for a
  // tip to settle is added once, before the first tap.
  for (int left = tips - 1; left >= 0; --left) {
    if (left == tips - 1)
      walk.add({"achievement reward", [] { return std::string(); },
                [] {
                  auto tip = onPopupLayer<item::AlertHonorRewardTip>();
                  return tip && settled(*tip);
                }});
    walk.add({"",
              tapOn(stage,
                    [] {
                      auto tip = onPopupLayer<item::AlertHonorRewardTip>();
                      return tip ? platform::DisplayObjectPtr(tip->closeButton()) : nullptr;
                    }),
              [left] { return countOnPopupLayer<item::AlertHonorRewardTip>() == left; }});
  }
  // The news the sequence left stay until a tap anywhere, which takes them all away.
  if (onPopupLayer<item::AlertNewsItem>()) {
    walk.add({"job news", [] { return std::string(); },
              [] {
                // Waits until the news takes a tap; one made earlier would leave it standing and
                // the next step would wait in vain.
                auto news = onPopupLayer<item::AlertNewsItem>();
                return news && news->clickArmed() && settled(*news);
              },
              [held] {
                // `held` may be empty, as a caller need not want the news recorded.
                if (held) held("news");
              }});
    walk.add({"",
              [stage]() -> std::string {
                auto s = stage.lock();
                if (!s) return "no stage";
                // A news closes on a tap anywhere once it takes one.
                testsupport::ScreenTap::tapAt(*s, {10, 10});
                return "";
              },
              [] { return !onPopupLayer<item::AlertNewsItem>(); }});
  }
  // Added last, when the steps above have cleared the tips and the news off the popup layer.
  walk.add({"",
            tapOn(stage,
                  [] {
                    auto r = open<item::AlertWorkResultItem>();
                    return r ? platform::DisplayObjectPtr(r->closeButton()) : nullptr;
                  }),
            std::move(back)});
}

// Appends one entry with what every screen has in common. Callers add their own fields through
// dump_.back() right afterwards, before anything else is appended.
void ResultWalk::hold(const std::string& name, const platform::DisplayObject& screen) {
  json held = {{"screen", name}, {"tree", node_(screen)}, {"job", jobOf()}};
  const auto& money = role()->bag()->currency();
  held["purse"] = {{"cash", money->cash()->value()}, {"gold", money->gold()->value()}};
  held["popup"] =
      Navigator::getInstance()->alert() ? Navigator::getInstance()->alert()->className() : "";
  held["current"] = Navigator::getInstance()->current();
  dump_.push_back(std::move(held));
}

void ResultWalk::holdNews(const std::weak_ptr<ResultWalk>& me, const std::string& name) {
  auto w = me.lock();
  auto news = onPopupLayer<item::AlertNewsItem>();
  if (!w || !news) return;
  w->hold(name, *news);
  // The podium kind of news also names the people on its places; they go into the entry just
  // appended.
  if (auto podium = onPopupLayer<item::AlertNews1Item>()) {
    json people = json::array();
    for (const auto& place : podium->places()) people.push_back(place->person());
    w->dump_.back()["podium"] = people;
  }
}

void ResultWalk::toResult(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                          const std::weak_ptr<platform::Stage>& stage) {
  // The first news of the job while it holds, then the result once its sequence has ended.
  walk.add({"job result", [] { return std::string(); }, [] { return newsUp() || resultDone(); },
            [me, &walk, stage] {
              // The step above ends on news or on the finished result. If the result is not done
              // it was news: that one is held and a second step waits for the result. News that
              // comes later in the sequence is not held here; what is left of it at the end is
              // closeResult's to deal with.
              if (!resultDone()) {
                holdNews(me, "news");
                walk.add({"job result", [] { return std::string(); }, resultDone,
                          [me, &walk, stage] { atResult(me, walk, stage); }, false,
                          std::chrono::seconds{0}, true});
                return;
              }
              atResult(me, walk, stage);
            },
            false, std::chrono::seconds{0}, true});
}

// The newest entry of that name, or null. It points into the dump's array, so it has to be used
// before another entry is appended, which may move the elements.
json* ResultWalk::heldAs(const std::string& name) {
  for (auto it = dump_.rbegin(); it != dump_.rend(); ++it)
    if ((*it)["screen"] == name) return &*it;
  return nullptr;
}

void ResultWalk::showPhases(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                            const std::weak_ptr<platform::Stage>& stage) {
  // The middle story is played through on the way to the first places; they stand a while, so
  // a slow frame may see them go before they came to rest.
  DriverWalk::Step tops{
      "contest show: the first places", [] { return std::string(); }, topsRisen,
      [me] {
        auto w = me.lock();
        auto show = open<item::AlertContestItem>();
        auto held = w ? w->heldAs("contest show") : nullptr;
        // The first places are added to the entry already held for the show rather than as a
        // screen of their own; without that entry there is nowhere to put them.
        if (!held || !show) return;
        (*held)["tops"] = {{"tip", show->tip()->text()}, {"cards", cardsOf(show->topCards())}};
      }};
  tops.passing = true;
  tops.storiesPlay = true;
  walk.add(tops);
  // The story of her place waits for its first tap; the result's steps play it through.
  walk.add({"contest show: the placement story", [] { return std::string(); }, placementWaits,
            [me] {
              auto w = me.lock();
              auto held = w ? w->heldAs("contest show") : nullptr;
              if (!held) return;
              // Read while the story still waits for its first tap, so this is the story of her
              // place and not one that follows it.
              const auto& story = role()->job()->story();
              (*held)["placement"] = {{"type", story->type()}, {"oid", story->oid()}};
            }});
  toResult(me, walk, stage);
}

void ResultWalk::atResult(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                          const std::weak_ptr<platform::Stage>& stage) {
  auto w = me.lock();
  auto result = open<item::AlertWorkResultItem>();
  if (!w || !result) return;
  // The entry has to be appended first: the two lines below write into the last one.
  w->hold("result", *result);
  w->dump_.back()["result"] = resultOf(*result);
  w->dump_.back()["reply"] = result->reply();
  bool contest = w->contest_;
  // A contest leads back to the main screen, a job to a new board. Both branches are wrapped in
  // std::function because a lambda and a function pointer have no common type here. The condition
  // serves twice, for the closing tap and for the step that holds the screen after it, so it is
  // passed by copy.
  auto back = contest ? std::function<bool()>([] {
    auto main = bareMainScreen();
    return main && settled(*main);
  })
                      : std::function<bool()>(boardUp);
  // News still up over the result: those the claim's stories did not tap away.
  closeResult(walk, stage, back, [me](const std::string&) { holdNews(me, "news left"); });
  walk.add({contest ? "main screen again" : "new job board", [] { return std::string(); }, back,
            [me, contest] {
              auto w = me.lock();
              if (!w) return;
              if (contest) {
                if (auto main = cc::vyx::velisse::ui::MainUI::ui()) w->hold("main screen", *main);
              } else if (auto board = open<item::AlertWorkItem>()) {
                w->hold("new board", *board);
                // The ids of the cards now on offer, so the dump tells which jobs the new board
                // has.
                json cards = json::array();
                for (const auto& card : board->cards()) cards.push_back(card->id());
                w->dump_.back()["cards"] = cards;
              }
              w->reached_ = true;
            }});
}

// Taps `target` to play step `n` and decides by what comes up how to go on. It adds itself again
// with n + 1 as long as the steps popup stays open.
void ResultWalk::nextStep(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                          const std::weak_ptr<platform::Stage>& stage, int n, Target target) {
  auto reached = [n] {
    // The screen before the tap already satisfies betweenSteps, so the job's own count has to have
    // moved too: for n = 2, a job still at 1 keeps waiting. The other three are the ways the steps
    // can end.
    return (betweenSteps() && role()->job()->steps() >= n) || showRisen() || newsUp() ||
           resultDone();
  };
  walk.add({"job step " + std::to_string(n), tapOn(stage, std::move(target)), reached,
            [me, &walk, stage, n] {
              auto w = me.lock();
              if (!w) return;
              // Still among the steps: hold this one and tap Continue for the next. Adding only
              // one at a time is what lets the walk play a job of any length.
              if (auto steps = open<item::AlertWorkingItem>()) {
                w->hold("step " + std::to_string(n), *steps);
                nextStep(me, walk, stage, n + 1, [] {
                  auto s = open<item::AlertWorkingItem>();
                  return s ? platform::DisplayObjectPtr(s->continueButton()) : nullptr;
                });
                return;
              }
              // A contest goes on to its show. The cards are recorded now that the rivals have
              // risen; the first places get their own reading in showPhases.
              if (auto show = open<item::AlertContestItem>()) {
                w->hold("contest show", *show);
                // Put in a list of one so that cardsOf can read her card as it does the rivals'.
                w->dump_.back()["girl"] = cardsOf({show->girlCard()});
                w->dump_.back()["rivals"] = cardsOf(show->rivalCards());
                w->dump_.back()["top"] = cardsOf(show->topCards());
                showPhases(me, walk, stage);
                return;
              }
              // Neither steps nor show, so the result is open: either news lies over it, which is
              // held before waiting for the end, or its sequence is already done.
              if (!resultDone()) {
                holdNews(me, "news");
                walk.add({"job result", [] { return std::string(); }, resultDone,
                          [me, &walk, stage] { atResult(me, walk, stage); }, false,
                          std::chrono::seconds{0}, true});
                return;
              }
              atResult(me, walk, stage);
            },
            false, std::chrono::seconds{0}, true});
}

void ResultWalk::add(const std::shared_ptr<ResultWalk>& self, DriverWalk& walk,
                     const std::weak_ptr<platform::Stage>& stage) {
  std::weak_ptr<ResultWalk> me = self;
  // Makes a callback that looks up its screen when it runs and records nothing if there is none.
  // The lookup hands out a plain pointer that does not keep the popup alive, so it is used at
  // once.
  auto holdAs = [me](std::string name, std::function<const platform::DisplayObject*()> screen) {
    return [me, name = std::move(name), screen = std::move(screen)] {
      auto w = me.lock();
      if (const auto* o = screen(); w && o) w->hold(name, *o);
    };
  };
  auto storyHeld =
      holdAs("start story", [] { return onPopupLayer<item::AlertWorkStoryItem>().get(); });
  if (self->contest_) {
    // The open contest's button, on the main screen as it was held.
    walk.add({"contest start story",
              [me, tap = tapOn(stage,
                               [] {
                                 // The first play button in the left column is taken. With an
                                 // alert open, or without such a button, the target is null and
                                 // the step fails with "nothing to tap".
                                 auto main = bareMainScreen();
                                 if (main)
                                   for (const auto& button : main->leftColumn())
                                     if (std::dynamic_pointer_cast<item::PlayItem>(button))
                                       return button;
                                 return platform::DisplayObjectPtr();
                               })]() -> std::string {
                // The main screen is held inside the action, just before the tap, because
                // afterwards the story lies over it.
                if (auto w = me.lock(); w && cc::vyx::velisse::ui::MainUI::ui())
                  w->hold("main screen", *cc::vyx::velisse::ui::MainUI::ui());
                return tap();
              },
              storyWaits, storyHeld});
  } else {
    walk.add({"job board",
              [me, tap = tapOn(stage,
                               [] {
                                 auto main = cc::vyx::velisse::ui::MainUI::ui();
                                 if (main)
                                   for (const auto& button : main->menu()->buttons())
                                     if (button->id() == WORK_ENTRY)
                                       return platform::DisplayObjectPtr(button);
                                 return platform::DisplayObjectPtr();
                               })]() -> std::string {
                // Held before the tap for the same reason: the job board opens over the main
                // screen.
                if (auto w = me.lock(); w && cc::vyx::velisse::ui::MainUI::ui())
                  w->hold("main screen", *cc::vyx::velisse::ui::MainUI::ui());
                return tap();
              },
              boardUp});
    walk.add({"job board category " + std::to_string(BOARD_CATEGORY),
              tapOn(stage,
                    [] {
                      auto b = open<item::AlertWorkItem>();
                      if (b)
                        for (const auto& tab : b->tabs())
                          if (tab->type() == BOARD_CATEGORY) return platform::DisplayObjectPtr(tab);
                      return platform::DisplayObjectPtr();
                    }),
              [] {
                auto b = open<item::AlertWorkItem>();
                // The board is already up before the tab is tapped, so boardUp alone would pass at
                // once. The first card's id tells the category by its hundreds: 200 to 299 divided
                // by 100 give 2.
                return boardUp() && b->cards().front()->id() / 100 == BOARD_CATEGORY;
              },
              holdAs("board", [] { return open<item::AlertWorkItem>().get(); })});
    walk.add({"job confirmation",
              tapOn(stage,
                    [] {
                      auto b = open<item::AlertWorkItem>();
                      // Takes the first card whatever its job is. The step before passed only with
                      // cards on the board, so there is one to take.
                      return b ? platform::DisplayObjectPtr(b->cards().front()) : nullptr;
                    }),
              [] {
                auto tip = onPopupLayer<item::AlertWorkedTip>();
                // The OK button has to exist already, since the next step taps it.
                return tip && tip->okButton() && settled(*tip);
              },
              holdAs("confirmation", [] { return onPopupLayer<item::AlertWorkedTip>().get(); })});
    walk.add({"job start story",
              tapOn(stage,
                    [] {
                      auto tip = onPopupLayer<item::AlertWorkedTip>();
                      return tip ? platform::DisplayObjectPtr(tip->okButton()) : nullptr;
                    }),
              storyWaits, storyHeld});
  }
  // The first step comes once the start story has been read; Continue plays the others.
  walk.add({"job steps", [] { return std::string(); }, betweenSteps,
            [me, &walk, stage] {
              auto w = me.lock();
              auto steps = open<item::AlertWorkingItem>();
              if (!w || !steps) return;
              w->hold("step 1", *steps);
              nextStep(me, walk, stage, 2, [] {
                auto s = open<item::AlertWorkingItem>();
                return s ? platform::DisplayObjectPtr(s->continueButton()) : nullptr;
              });
            },
            false, std::chrono::seconds{0}, true});
}
