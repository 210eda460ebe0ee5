/*
 * Plays the end of a contest as one queue of steps. init looks up the contest and its table row,
 * names the contestants and builds all the phases in advance; run then advances the queue until it
 * reports its end, and toEnd drops it and goes on to the job result. The naming has to come before
 * the phases, because a card takes its icon and name from the score record when it is made. Each
 * phase keeps its cards on a hidden layer that its own steps show and later remove.
 */
#include "cc/vyx/velisse/item/jobs/AlertContestItem.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/WorkStoryOper.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/PropertyOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::item {

namespace {

using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::PropertyOper;
using vorn::utils::opers::Queue;
using vorn::utils::opers::SoundOper;
using vorn::utils::opers::TweenOper;
using Steps = std::vector<OperPtr>;

constexpr int WAIT_MS = 500;
constexpr int GIRL_FADE_MS = 100;
constexpr int RISE_MS = 200;
constexpr int HOLD_MS = 2000;
constexpr std::uint32_t TIP_COLOR = 0xFFFFFF;
constexpr std::int64_t TIP_OUTLINE = 0x6A2C48;
// The band the tip line stands on, so that it reads over any scene.
constexpr const char* TIP_BAND = "ui/item/item_box_26.png";
const platform::Rectangle TIP_BAND_CENTRE{10, 10, 482, 39};
constexpr double TIP_BAND_WIDTH = 560;

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

std::string cell(const vorn::data::ArrayListPtr& row, const char* column) {
  return row ? Common::cellText(*row, column) : "";
}

// Starts hidden so that a phase can be filled with cards in advance, while the stories before it
// are still to play.
std::shared_ptr<Item> layer() {
  auto out = std::make_shared<Item>();
  out->setVisible(false);
  return out;
}

// The step shares ownership of the layer, so the target stays valid for as long as the step
// exists.
void show(Steps& steps, const std::shared_ptr<Item>& target) {
  steps.push_back(std::make_shared<FunctionOper>([target] { target->setVisible(true); }));
}

// The card's sound (its step ends once the sound has loaded), then it rises from below the
// column into its row while fading in.
void rise(Steps& steps, const ScoreItemPtr& card, std::size_t row) {
  steps.push_back(std::make_shared<SoundOper>(Common::getPath("media/jinbi.mp3", 5)));
  steps.push_back(std::make_shared<PropertyOper>(
      card, PropertyOper::Values{{"y", platform::Value(AlertContestItem::RISE_FROM_Y)},
                                 {"alpha", platform::Value(0.0)},
                                 {"visible", platform::Value(true)}}));
  // The row sets where the card comes to rest: row 0 ends at 270, row 1 at 420 and row 2 at 570.
  double y = AlertContestItem::ROW_Y + AlertContestItem::ROW_GAP * static_cast<double>(row);
  steps.push_back(std::make_shared<TweenOper>(card, RISE_MS, vars({{"y", y}, {"alpha", 1}})));
}

// Holds what is shown, then takes the layer away with its cards.
void holdAndRemove(Steps& steps, const std::shared_ptr<Item>& target) {
  steps.push_back(std::make_shared<DelayOper>(HOLD_MS));
  steps.push_back(std::make_shared<FunctionOper>([target] { target->remove(); }));
}

}  // namespace

AlertContestItem::AlertContestItem()
    : stageWidth_(PictureUtil::stageWidth()), stageHeight_(PictureUtil::stageHeight()) {
  setWidth(stageWidth_);
  setHeight(stageHeight_);
}

std::string AlertContestItem::placementStory(const vorn::data::ArrayList& row, std::int32_t place) {
  // Places count from 0, so 3, the fourth place, is the first to get the lower story.
  if (place >= static_cast<std::int32_t>(PLACES_SHOWN)) return Common::cellText(row, "plot4");
  auto contests = Common::getConfigAllObject("sys_contest");
  std::int64_t count = contests ? contests->length() : 0;
  // With six contests in the table, the row with id "6" is the last one: place 0 there gives
  // "plot5", while places 1 and 2 still give "plot3".
  bool lastContest = data::Reply::textToInt(Common::cellText(row, "id")) == count;
  return Common::cellText(row, place == 0 && lastContest ? "plot5" : "plot3");
}

void AlertContestItem::init() {
  AlertItem::init();
  const auto& job = data::UserData::getInstance()->role()->job();
  contest_ = job->contest();
  // The row is found by the job's id and may be null. The tip then has no contest name, the rivals
  // get no persons and the three stories are left out, but both card phases still play.
  row_ = Common::getConfigKeyObject("sys_contest", "job", std::to_string(job->id()));

  // On a stage narrower than the band, the band shrinks to fit: a stage of 640 gives 560 at x 40,
  // one of 480 gives 480 at x 0.
  double bandWidth = std::min(TIP_BAND_WIDTH, stageWidth_);
  auto band = std::make_shared<Scale9Grid>(PictureUtil::asset(TIP_BAND), TIP_BAND_CENTRE);
  band->setWidth(bandWidth);
  band->setHeight(TIP_SIZE + 26);
  band->setX(std::floor((stageWidth_ - bandWidth) / 2));
  band->setY(TIP_Y - 8);
  addChild(band);
  tip_ = std::make_shared<Text>();
  tip_->setType(Text::TEXT_LABEL_CENTER);
  tip_->setSize(TIP_SIZE);
  tip_->setBold(true);
  tip_->setColor(TIP_COLOR);
  tip_->setBColor(TIP_OUTLINE);
  tip_->setY(TIP_Y);
  addChild(tip_);
  setTip("CONTEST_SCORE");

  nameContestants();
  // The order of the pushes is the order of the show. A story that comes back null is left out, so
  // no null step gets into the queue.
  Steps steps;
  if (auto opening = story(OPENING_STORY, "plot1")) steps.push_back(std::move(opening));
  steps.push_back(scorePhase());
  if (auto middle = story(MIDDLE_STORY, "plot2")) steps.push_back(std::move(middle));
  steps.push_back(topPhase());
  if (auto placement = placementPhase()) steps.push_back(std::move(placement));
  auto queue = std::make_shared<Queue>(std::move(steps));
  setQueue(queue);
  queue->execute();
  // Turned on only once the queue is stored, because run switches the pump off again when it finds
  // no queue.
  pump(true);
}

void AlertContestItem::setTip(const char* suffix) {
  tip_->setText(cell(row_, "name") + uiText(suffix));
  // The width depends on the text just set, so the line is centred again after each change.
  tip_->setX(std::floor((stageWidth_ - tip_->width()) / 2));
}

void AlertContestItem::nameContestants() {
  const auto& girl = contest_->score();
  girl->setId(GIRL_PERSON);
  // The girl's own name wins; when it is empty, the name of person 1001 stands in.
  auto name = Common::getGfName(1);
  girl->setName(name.empty() ? Common::getName(GIRL_PERSON) : name);
  if (!contest_->list()) return;
  auto people = data::Reply::split(cell(row_, "npc"), ',');
  const auto& rivals = *contest_->list();
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    // A null rival is skipped but keeps its position, so the ones after it still match their own
    // entries in the "npc" cell.
    if (!rivals[i]) continue;
    // Rivals beyond the end of the list get person 0 and an empty name: "1002,1003" with three
    // rivals leaves the third one nameless.
    std::int32_t person = i < people.size() ? data::Reply::textToInt(people[i]) : 0;
    rivals[i]->setId(person);
    rivals[i]->setName(person ? Common::getName(person) : "");
  }
}

// Makes a centred card that is still hidden and has no row yet: the caller sets the y, or the
// card's rise does. The value is ready-made text, so the same card serves for points and for
// places.
ScoreItemPtr AlertContestItem::card(const data::ScoreDataPtr& score,
                                    const std::string& value) const {
  auto out = std::make_shared<ScoreItem>();
  out->setX(std::floor((stageWidth_ - ScoreItem::WIDTH) / 2));
  out->setIcon(Common::getIcon(score->id()));
  out->setSname(score->name());
  out->setValue(value);
  out->setVisible(false);
  return out;
}

OperPtr AlertContestItem::story(std::int32_t type, const char* column) const {
  // Without the contest's row there is nothing to tell; an empty cell still plays (and ends).
  if (!row_) return nullptr;
  return std::make_shared<utils::WorkStoryOper>(type, cell(row_, column));
}

OperPtr AlertContestItem::scorePhase() {
  scoreLayer_ = layer();
  addChild(scoreLayer_);
  auto points = uiText("SCORE");
  girlCard_ = card(contest_->score(), std::to_string(contest_->score()->value()) + points);
  girlCard_->setY(GIRL_Y);
  scoreLayer_->addChild(girlCard_);
  std::vector<ScoreItemPtr> rivals;
  if (contest_->list())
    for (const auto& rival : *contest_->list())
      if (rival) rivals.push_back(card(rival, std::to_string(rival->value()) + points));
  for (const auto& rival : rivals) scoreLayer_->addChild(rival);
  // The shuffle comes after the cards have joined the layer and decides both the order in which
  // they rise and the row each one ends in.
  rivalCards_ = Common::vectorRandom(rivals);

  Steps steps;
  steps.push_back(std::make_shared<DelayOper>(WAIT_MS));
  show(steps, scoreLayer_);
  // The card turns transparent in the same step that makes it visible, so it does not flash up
  // before its fade.
  steps.push_back(std::make_shared<PropertyOper>(
      girlCard_,
      PropertyOper::Values{{"alpha", platform::Value(0.0)}, {"visible", platform::Value(true)}}));
  steps.push_back(std::make_shared<TweenOper>(girlCard_, GIRL_FADE_MS, vars({{"alpha", 1}})));
  steps.push_back(std::make_shared<DelayOper>(WAIT_MS));
  for (std::size_t j = 0; j < rivalCards_.size(); ++j) rise(steps, rivalCards_[j], j);
  holdAndRemove(steps, scoreLayer_);
  return std::make_shared<Queue>(std::move(steps));
}

OperPtr AlertContestItem::topPhase() {
  topLayer_ = layer();
  addChild(topLayer_);
  auto ranking = contest_->ranking();
  // Only the places that exist: fewer contestants show fewer places.
  std::size_t shown = std::min(PLACES_SHOWN, ranking.size());
  for (std::size_t k = 0; k < shown; ++k) {
    // The label comes from the position in the ranking: index 0 reads "TOP1". It stands where the
    // score phase showed the points.
    topCards_.push_back(card(ranking[k], "TOP" + std::to_string(k + 1)));
    topLayer_->addChild(topCards_.back());
  }

  Steps steps;
  // The popup owns the queue and the queue owns this step, so a strong pointer here would keep the
  // popup alive through a cycle.
  std::weak_ptr<AlertContestItem> weak = std::static_pointer_cast<AlertContestItem>(self());
  steps.push_back(std::make_shared<FunctionOper>([weak] {
    if (auto popup = weak.lock()) popup->setTip("CONTEST_TOP");
  }));
  steps.push_back(std::make_shared<DelayOper>(WAIT_MS));
  show(steps, topLayer_);
  for (std::size_t k = 0; k < topCards_.size(); ++k) rise(steps, topCards_[k], k);
  holdAndRemove(steps, topLayer_);
  return std::make_shared<Queue>(std::move(steps));
}

OperPtr AlertContestItem::placementPhase() const {
  if (!row_) return nullptr;
  // The place is read while the queue is being built, so a later change to it does not alter the
  // story.
  return std::make_shared<utils::WorkStoryOper>(PLACE_STORY,
                                                placementStory(*row_, contest_->place()));
}

// The end is noticed on the call after the queue reached it, so the queue is not disposed of from
// inside its own run.
void AlertContestItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) {
    pump(false);
    return;
  }
  if (queue->step() != vorn::utils::opers::Oper::END) {
    queue->run(interval);
    return;
  }
  toEnd();
}

// The queue is gone and the pump is off before the navigator is called, so playing() is already
// false when the result is asked for.
void AlertContestItem::toEnd() {
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  Navigator::flow(Navigator::GAME_WORK_RESULT);
}

void AlertContestItem::dispose() {
  // A second call returns here, so the teardown runs once.
  if (disposeed()) return;
  pump(false);
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
