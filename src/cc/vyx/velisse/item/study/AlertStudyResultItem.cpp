/*
 * Books a study reply into the role's data and plays it as one queue of timed steps. readDatas()
 * cuts short a running presentation, parses the reply and calls present(), which builds the costs,
 * the outcome and the gains in that order. run() drives the queue to its end, when the buttons
 * return and a streak story may start. The stages are built from the old course row and the girl's
 * old ability values, so present() comes before the course id moves on. While a queue is set, the
 * buttons are dead.
 */
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/study/AlertStudyTip.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/PropertyOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::item {

namespace {

using action::ChipSteps;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::PropertyOper;
using vorn::utils::opers::Queue;
using vorn::utils::opers::TweenOper;

constexpr const char* FRAME = "ui/item/item_back.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr double TOP = 32;
constexpr std::uint32_t ABILITY_COLOR = 0xFD674F;
constexpr std::uint32_t COURSE_COLOR = 0x4FB8FD;
// The fields of the price an ordinary attempt pays: all but tiredness.
constexpr std::int32_t PRICE_FLAGS = Common::CURRENCY_FLAG | Common::AP_FLAG | Common::EXP_FLAG |
                                     Common::ABILITY_FLAG | Common::GOODS_FLAG;
constexpr int MOVIE_HOLD_MS = 300;
constexpr int RETRY_SLIDE_MS = 100;
constexpr int RETRY_HOLD_MS = 200;
constexpr int STAMP_MS = 100;
constexpr int BADGE_MS = 200;
constexpr int GAINS_WAIT_MS = 300;
constexpr int GAIN_SHOWN_MS = 300;
constexpr int FULL_BAR_MS = 500;
constexpr double DROP_SCALE = 2;
constexpr std::int32_t ABILITY_TYPES = 7;

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

const std::shared_ptr<data::RoleData>& role() {
  return data::UserData::getInstance()->role();
}

std::string sound(const char* name) {
  return Common::getPath(std::string(Common::medias) + name + ".mp3", 5);
}

// A start above 100 would make the time left to fill, 500 * (100 - from) / 100, negative. Capped
// at 100 it is 0, and fill() sets the bar at once.
std::int32_t capped(std::int32_t percent) {
  return std::min(percent, 100);
}

// A bar's fill in its share of 500 ms; a fill of no length is set at once.
void fill(ChipSteps::Steps& steps, const ExpBarItemPtr& bar, std::int32_t to, int ms) {
  if (ms > 0)
    steps.push_back(std::make_shared<TweenOper>(bar, ms, vars({{"percent", to}})));
  else
    steps.push_back(std::make_shared<FunctionOper>([bar, to] { bar->setPercent(to); }));
}

// A gain label beside its bar for a moment.
void flash(ChipSteps::Steps& steps, const std::shared_ptr<ExpItem>& label, std::int32_t amount) {
  steps.push_back(std::make_shared<FunctionOper>([label, amount] {
    label->setValue("Exp" + vorn::utils::getNumberToString(amount, 1));
    label->setVisible(true);
  }));
  ChipSteps::wait(steps, GAIN_SHOWN_MS);
  steps.push_back(std::make_shared<FunctionOper>([label] { label->setVisible(false); }));
}

// Starts transparent at twice its size and zooms to its own about its top-left corner while
// fading in.
void dropIn(ChipSteps::Steps& steps, const platform::DisplayObjectPtr& target, int ms) {
  steps.push_back(std::make_shared<PropertyOper>(
      target, PropertyOper::Values{{"visible", platform::Value(true)},
                                   {"alpha", platform::Value(0.0)},
                                   {"scaleX", platform::Value(DROP_SCALE)},
                                   {"scaleY", platform::Value(DROP_SCALE)}}));
  steps.push_back(
      std::make_shared<TweenOper>(target, ms, vars({{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}})));
}

// Null for an empty list, which present() leaves out of its queue.
OperPtr sequence(ChipSteps::Steps steps) {
  return steps.empty() ? nullptr : std::make_shared<Queue>(std::move(steps));
}

// Sits 30 above its row's y and stays hidden until flash() shows it.
std::shared_ptr<ExpItem> gainLabel(double y) {
  auto label = std::make_shared<ExpItem>();
  label->setX(AlertStudyResultItem::GAIN_X);
  label->setY(y - 30);
  label->setVisible(false);
  return label;
}

}  // namespace

AlertStudyResultItem::AlertStudyResultItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

ChipSteps::FlightTable AlertStudyResultItem::costFlights() {
  using Kind = ChipSteps::Kind;
  ChipSteps::FlightTable table;
  for (Kind kind : {Kind::CASH, Kind::GOLD, Kind::ENERGY}) {
    auto flight = ChipSteps::counterFlight(kind, 85, 85, 55);
    flight.sound.clear();
    table.flights[kind] = flight;
  }
  // No counter of their own: they rise by the gold counter, lower down, and announce nothing.
  for (Kind kind : {Kind::CRYSTAL, Kind::MAGIC, Kind::HONOR}) {
    ChipSteps::Flight flight;
    flight.startX = ChipSteps::goldX();
    flight.startY = 105;
    flight.fadeInY = 85;
    flight.endY = 55;
    table.flights[kind] = flight;
  }
  table.otherwise = ChipSteps::middleFlight(105);
  return table;
}

ChipSteps::FlightTable AlertStudyResultItem::goodsFlights() {
  ChipSteps::FlightTable table;
  table.otherwise = ChipSteps::middleFlight(105);
  return table;
}

// One action_id cell serves both movies of a course; the ending picks the won or the lost one.
std::string AlertStudyResultItem::moviePath(std::int32_t courseId, bool won) {
  auto cell = Common::getConfigValue("sys_study", std::to_string(courseId), "action_id");
  return Common::getCellPath("ui/cg/", cell, won ? "_w.dbs" : "_l.dbs");
}

// Only the exact counts match: a streak of 6 reads win6_plot, a streak of 7 reads nothing. A cell
// of "0" means no story, just as an empty one does.
std::string AlertStudyResultItem::streakStory(std::int32_t courseId, std::int32_t winCount) {
  const char* column = nullptr;
  if (winCount == 3) column = "win3_plot";
  if (winCount == 6) column = "win6_plot";
  if (winCount == 10) column = "win10_plot";
  if (!column) return "";
  auto story = Common::getConfigValue("sys_study", std::to_string(courseId), column);
  return story == "0" ? "" : story;
}

void AlertStudyResultItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  build();
  buttons();
  Common::setBgm("bgm2");
}

// Needs a role whose study data already names the course, ability and girl, since the rows below
// are filled from them.
void AlertStudyResultItem::build() {
  auto frame = std::make_shared<Scale9Grid>(PictureUtil::asset(FRAME), FRAME_CENTRE);
  frame->setWidth(WIDTH - 1);
  frame->setHeight(HEIGHT - TOP);
  frame->setY(TOP);
  addChild(frame);

  // The movie is added before the stamp and the badge, so that both lie over it.
  movie_ = std::make_shared<CGItem>();
  movie_->setX(MOVIE_X);
  movie_->setY(MOVIE_Y);
  addChild(movie_);
  stamp_ = std::make_shared<Image>();
  stamp_->setX(STAMP_X);
  stamp_->setY(STAMP_Y);
  addChild(stamp_);
  badge_ = std::make_shared<HitItem>();
  badge_->setX(10);
  badge_->setY(TOP + 10);
  addChild(badge_);
  badge_->setVisible(false);

  // The rows show the model as it was before the reply: the girl's own level and the course.
  const auto& study = role()->study();
  // An unknown girl, ability or course line shows as 0 in its chip and bar, and the popup still
  // opens.
  auto girl = role()->girls()->getGirl(study->gfId());
  auto ability = girl ? girl->ability()->getAbilityData(study->type()) : nullptr;
  auto line = study->current();

  abilityChip_ = std::make_shared<IconStateItem>();
  abilityChip_->setX(CHIP_X);
  abilityChip_->setY(ABILITY_Y);
  if (auto picture = Common::getAbilityTextPicPath(study->type())) abilityChip_->setType(*picture);
  abilityChip_->setValue(std::to_string(ability ? ability->ovalue() : 0));
  addChild(abilityChip_);
  abilityBar_ = std::make_shared<ExpBarItem>(ABILITY_COLOR);
  abilityBar_->setX(BAR_X);
  abilityBar_->setY(ABILITY_Y + 10);
  abilityBar_->setPercent(ability ? ability->percent() : 0);
  addChild(abilityBar_);
  abilityGain_ = gainLabel(ABILITY_Y);
  addChild(abilityGain_);

  courseChip_ = std::make_shared<PercentItem>("num1");
  courseChip_->setX(CHIP_X);
  courseChip_->setY(COURSE_Y);
  courseChip_->setType("ui/{lang}item/s_t.png");
  // The course chip and the course bar show the same percent, while the ability chip above holds
  // the ability's value and only its bar the percent.
  courseChip_->setValue(line ? line->percent() : 0);
  addChild(courseChip_);
  courseBar_ = std::make_shared<ExpBarItem>(COURSE_COLOR);
  courseBar_->setX(BAR_X);
  courseBar_->setY(COURSE_Y + 10);
  courseBar_->setPercent(line ? line->percent() : 0);
  addChild(courseBar_);
  courseGain_ = gainLabel(COURSE_Y);
  addChild(courseGain_);
}

// The tap comes in as a member function pointer, so the one presenting() test here covers all
// three buttons.
ButtonPtr AlertStudyResultItem::button(const std::string& picture, double x,
                                       void (AlertStudyResultItem::*tap)()) {
  auto out = std::make_shared<Button>(PictureUtil::image(picture));
  out->setX(x);
  out->addEventListener(platform::MouseEvent::CLICK, guardedListener([this, tap](platform::Event&) {
                          // Nothing answers while the result is being shown.
                          if (!presenting()) (this->*tap)();
                        }));
  addChild(out);
  return out;
}

void AlertStudyResultItem::buttons() {
  close_ = button("ui/button/close_1.png", WIDTH - 92, &AlertStudyResultItem::tapClose);
  // Continue and Angel start at x 0 and hidden; showButtons() places them once it is known whether
  // one or both are offered.
  continue_ = button("ui/{lang}button/continue.png", 0, &AlertStudyResultItem::tapContinue);
  continue_->setY(BUTTONS_Y);
  continue_->setVisible(false);
  angel_ = button("ui/{lang}button/angel.png", 0, &AlertStudyResultItem::tapAngel);
  angel_->setY(BUTTONS_Y);
  angel_->setVisible(false);
}

void AlertStudyResultItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::STUDY_KEY && cmd != Command::CHANGE_FAIL_STUDY_KEY) return;
  // Qualified with the namespace because the local name being declared hides the file's role()
  // helper.
  const auto& role = item::role();
  if (!role || disposeed()) return;
  auto reply = data.toJson();
  if (!reply.is_object()) return;
  // Ends the old presentation before the study data changes under it: its remaining steps could
  // otherwise read the new reply's state.
  stopPresentation();

  retry_ = cmd == Command::CHANGE_FAIL_STUDY_KEY;
  const auto& study = role->study();
  study->parse(reply);
  // A paid retry always wins, whatever the reply says.
  if (retry_) study->setWined(true);

  auto line = study->current();
  const auto* reward = data::Reply::find(reply, "reward");
  if (line && reward && reward->is_object()) {
    using Rule = data::Reply::Rule;
    // Each setter runs only when its field is read, so a reply without study_level leaves the
    // line's level as it was. These values go in before present(), because buildGains() takes the
    // line's percent and added exp for the course bar.
    std::int32_t value = 0;
    if (data::Reply::read(*reward, "study_exp", value, Rule::Present)) line->setExp(value);
    if (data::Reply::read(*reward, "next_study_exp", value, Rule::Present)) line->setNextExp(value);
    if (data::Reply::read(*reward, "study_level", value, Rule::Present)) line->setValue(value);
    if (data::Reply::read(*reward, "add_study_exp", value, Rule::Present)) line->setAddExp(value);
  }

  present();

  // The course moves on to the row of its new level; what was read above used the old one.
  if (line) {
    line->setId(Common::getStudyId(line->type(), line->value()));
    // Continue sends the study's id, so after a level gained the next attempt is at the new
    // level's row.
    study->setId(line->id());
    line->notify();
  }
  // The bag takes the gains now, not when the goods pop up. endPresentation() initializes this
  // reward, so they have to be booked before the presentation ends.
  const auto& gains = study->reward();
  role->bag()->addCurrency(*gains->currencys());
  role->bag()->addPropList(*gains->props());
}

void AlertStudyResultItem::present() {
  const auto& study = role()->study();
  std::int32_t courseId = study->id();
  continue_->setVisible(false);
  angel_->setVisible(false);
  if (auto main = ui::MainUI::ui())
    main->setScene(Common::getConfigValue("sys_study", std::to_string(courseId), "scene"));

  // A braced list is evaluated left to right, so the price is out of the bag before the outcome
  // and the gains are built, and the stages keep that order. Null stages drop out; the outcome is
  // never null, so the queue is never empty.
  std::vector<OperPtr> stages;
  for (auto stage : {buildCosts(courseId), buildOutcome(courseId), buildGains(study->current())})
    if (stage) stages.push_back(std::move(stage));
  auto queue = std::make_shared<Queue>(std::move(stages));
  // The queue is set before it is executed, so presenting() is already true for whatever runs at
  // once.
  setQueue(queue);
  queue->execute();
  pump(true);
}

// Call it once for each reply, as every call takes the price out of the bag again.
OperPtr AlertStudyResultItem::buildCosts(std::int32_t courseId) {
  data::NeedDataPtr price;
  std::int32_t flags = PRICE_FLAGS;
  // A retry has its own price and shows only currency chips; an ordinary attempt pays what its
  // course row asks.
  if (retry_) {
    price = AlertStudyTip::retryPrice(courseId);
    flags = Common::CURRENCY_FLAG;
  } else {
    price = Common::getNeedData(Common::getConfigObject("sys_study", std::to_string(courseId)),
                                PRICE_FLAGS);
  }
  if (!price) return nullptr;
  // Booked as the presentation is built; energy comes with the reply's own `ap`.
  const auto& bag = role()->bag();
  bag->delCurrency(*price->currencys());
  bag->delPropList(*price->props());
  // With no chips to show there is no stage, though the price has been booked by then.
  auto chips = Common::getNeed(price, 0, flags);
  if (!chips || chips->empty()) return nullptr;
  // Kept in a member so that stopPresentation() and dispose() can cut the chips in flight; only
  // the group goes into the queue.
  costs_ = ChipSteps::fly(*chips, costFlights());
  return costs_.group;
}

OperPtr AlertStudyResultItem::buildOutcome(std::int32_t courseId) {
  const auto& study = role()->study();
  const bool won = study->wined();
  const std::int32_t streak = study->winCount();
  auto stamp = stamp_;
  auto badge = badge_;
  ChipSteps::Steps steps;
  // The stamp gets its new picture while transparent, so the result does not show before dropIn()
  // brings it in after the movie has started.
  steps.push_back(std::make_shared<FunctionOper>([stamp, badge, won] {
    stamp->setSource(PictureUtil::asset(won ? "ui/button/o.png" : "ui/button/x.png"));
    stamp->setAlpha(0);
    // A broken streak takes its badge away; a streak going on shows it again below.
    badge->setVisible(false);
  }));
  // The popup holds the queue and the queue holds these steps, so a strong pointer in a step would
  // keep the popup alive through a cycle.
  std::weak_ptr<AlertStudyResultItem> weak = std::static_pointer_cast<AlertStudyResultItem>(self());
  // A retry's tweens and wait add up to 100 + 100 + 200 = 400 ms before the stamp drops; an
  // ordinary attempt waits 300 ms.
  if (retry_) {
    // The retry's movie is the course's at its new level, read when the frame is out of sight.
    steps.push_back(std::make_shared<TweenOper>(movie_, RETRY_SLIDE_MS,
                                                vars({{"x", MOVIE_OUT_X}, {"alpha", 0}})));
    // The id is asked for when the step runs, after the 100 ms slide, because readDatas() moves it
    // on only once present() has returned; courseId is still the old row.
    steps.push_back(std::make_shared<FunctionOper>([weak, won] {
      if (auto popup = weak.lock()) popup->showMovie(moviePath(role()->study()->id(), won));
    }));
    ChipSteps::sound(steps, sound("xingyun"));
    steps.push_back(
        std::make_shared<TweenOper>(movie_, RETRY_SLIDE_MS, vars({{"x", MOVIE_X}, {"alpha", 1}})));
    ChipSteps::wait(steps, RETRY_HOLD_MS);
  } else {
    // Fixed now, from the row the attempt was made at; the study's own id may have moved on by the
    // time the step runs.
    auto path = moviePath(courseId, won);
    steps.push_back(std::make_shared<FunctionOper>([weak, path] {
      if (auto popup = weak.lock()) popup->showMovie(path);
    }));
    ChipSteps::wait(steps, MOVIE_HOLD_MS);
  }
  dropIn(steps, stamp_, STAMP_MS);
  if (won) {
    // A first win gets the stamp alone. From the second win on the badge drops in with the count,
    // so a streak of 2 shows 2.
    if (streak > 1) {
      steps.push_back(std::make_shared<FunctionOper>([badge, streak] { badge->setValue(streak); }));
      dropIn(steps, badge_, BADGE_MS);
    }
    ChipSteps::sound(steps, sound("chenggong"));
  } else {
    ChipSteps::sound(steps, sound("shibai"));
  }
  return sequence(std::move(steps));
}

void AlertStudyResultItem::showMovie(const std::string& path) {
  const auto& holder = movie_ ? movie_->cg() : nullptr;
  if (!holder) return;
  // The source is cleared first, so that with an empty path the previous movie does not stay in
  // the frame.
  holder->setSource(MovieItem::Source{});
  if (!path.empty()) holder->setSource(MovieItem::Source(utils::AssetFile(Common::getPath(path))));
}

// Adds one full fill for each level gained; buildGains() adds the last, partial one. From level 3
// at 40 percent to level 5, the bar fills from 40 to 100 in 500 * 60 / 100 = 300 ms and the chip
// turns 4, then it fills from 0 to 100 in 500 ms and the chip turns 5. Without a new level the
// loop adds nothing.
void AlertStudyResultItem::abilitySteps(ChipSteps::Steps& steps, const data::ExpDataPtr& gain,
                                        const data::AbilityDataPtr& ability) {
  auto chip = abilityChip_;
  auto bar = abilityBar_;
  if (gain->addExp() > 0) flash(steps, abilityGain_, gain->addExp());
  // The old level and percent can still be read here, as the girl's abilities change only when the
  // later step of buildGains() runs.
  const std::int32_t base = ability->ovalue();
  const std::int32_t levels = gain->ovalue() - base;
  std::int32_t from = capped(ability->percent());
  for (std::int32_t k = 1; k <= levels; ++k) {
    ChipSteps::sound(steps, ChipSteps::landSound());
    fill(steps, bar, 100, FULL_BAR_MS * (100 - from) / 100);
    steps.push_back(std::make_shared<FunctionOper>([bar, chip, level = base + k] {
      bar->setPercent(0);
      chip->setValue(std::to_string(level));
    }));
    from = 0;
  }
}

OperPtr AlertStudyResultItem::buildGains(const data::StudyDataPtr& line) {
  const auto& study = role()->study();
  const auto& gains = study->reward()->exps()->list();
  auto girl = role()->girls()->getGirl(study->gfId());
  // Only the first entry is shown in the ability row, and only for types 1 to 7. The other entries
  // are still booked to the girl below.
  data::ExpDataPtr gain = gains.empty() ? nullptr : gains.front();
  bool shown = gain && girl && gain->type() >= 1 && gain->type() <= ABILITY_TYPES;
  auto ability = shown ? girl->ability()->getAbilityData(gain->type()) : nullptr;

  ChipSteps::Steps steps;
  ChipSteps::wait(steps, GAINS_WAIT_MS);
  // The length with nothing but the wait in the list. If it has not grown by the end, there are no
  // gains to show and the method returns null instead of a bare 300 ms pause.
  const std::size_t waitOnly = steps.size();
  if (ability) abilitySteps(steps, gain, ability);
  if (girl && !gains.empty()) {
    // The model takes the gains here: every entry to the girl's ability of its type.
    std::vector<data::ExpDataPtr> all(gains.begin(), gains.end());
    // The step runs after this method has returned, so it owns a copy of the entry list and a
    // share of the girl. It stands after the level fills and before the last partial one. Null
    // entries and types the girl has no ability for are skipped.
    steps.push_back(std::make_shared<FunctionOper>([girl, all] {
      for (const auto& entry : all) {
        if (!entry) continue;
        if (auto target = girl->ability()->getAbilityData(entry->type())) entry->copy(*target);
      }
      girl->notify();
    }));
  }
  if (ability) {
    auto chip = abilityChip_;
    // Set even when no level was gained, so the chip ends on the reply's value in every case.
    steps.push_back(std::make_shared<FunctionOper>(
        [chip, level = gain->ovalue()] { chip->setValue(std::to_string(level)); }));
    // The rest of the bar after the last level: 30 percent takes 500 * 30 / 100 = 150 ms. At 0 no
    // step is added.
    std::int32_t to = capped(gain->percent());
    if (to > 0) fill(steps, abilityBar_, to, FULL_BAR_MS * to / 100);
  }
  // The course bar goes straight to its new percent, without the level by level fills of the
  // ability bar. The number in the chip changes only after the bar's step; at 0 percent the bar is
  // set at once.
  if (line && line->addExp() > 0) {
    flash(steps, courseGain_, line->addExp());
    ChipSteps::sound(steps, ChipSteps::landSound());
    std::int32_t to = line->percent();
    fill(steps, courseBar_, to, FULL_BAR_MS * to / 100);
    auto chip = courseChip_;
    steps.push_back(std::make_shared<FunctionOper>([chip, to] { chip->setValue(to); }));
  }
  if (auto items = Common::getReward(study->reward(), 0, Common::GOODS_FLAG);
      items && !items->empty()) {
    // Held in a member for the same reason as the costs: the chips can be cut before their group
    // is done.
    goods_ = ChipSteps::fly(*items, goodsFlights());
    if (goods_.group) steps.push_back(goods_.group);
  }
  if (steps.size() == waitOnly) return nullptr;
  return sequence(std::move(steps));
}

void AlertStudyResultItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  // The end is noticed on the call after the one that finished the queue. endPresentation() then
  // drops the queue, so there is nothing left to run in this call.
  if (queue->step() == vorn::utils::opers::Oper::END) {
    endPresentation();
    return;
  }
  queue->run(interval);
}

// Unlike endPresentation() this shows no buttons and starts no streak story, because a new
// presentation follows. Without a queue it does nothing.
void AlertStudyResultItem::stopPresentation() {
  if (!queue()) return;
  costs_.cut();
  goods_.cut();
  queue()->dispose();
  setQueue(nullptr);
  pump(false);
}

void AlertStudyResultItem::endPresentation() {
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  // The flights have run to their end, so they are dropped without a cut.
  costs_ = {};
  goods_ = {};
  showButtons();

  const auto& study = role()->study();
  if (study->wined()) {
    // If the reply found its course line, the id is that of the new level's row by now, and the
    // streak column is read from there.
    auto story = streakStory(study->id(), study->winCount());
    if (!story.empty()) {
      // The story pointer is filled before the flow starts, so the story opens with its id and
      // type in place.
      study->story()->setOid(story);
      study->story()->setType(2);
      Navigator::flow(Navigator::GAME_STUDY_STORY1);
    }
  }
  // The next reply fills an empty bundle.
  study->reward()->initialize();
}

// Two buttons are centred in a half each: Continue at floor((275 - 160) / 2) = 57 and Angel at 275
// + 57 = 332. Continue alone sits at (550 - 160) / 2 = 195. A retry is never offered another one.
void AlertStudyResultItem::showButtons() {
  // Placed by the buttons' art (160 wide), not by a picture that may still be loading.
  bool lost = !retry_ && !role()->study()->wined();
  if (lost) {
    continue_->setX(std::floor((WIDTH / 2.0 - BUTTON_WIDTH) / 2));
    angel_->setX(WIDTH / 2.0 + std::floor((WIDTH / 2.0 - BUTTON_WIDTH) / 2));
  } else {
    continue_->setX(std::floor((WIDTH - BUTTON_WIDTH) / 2));
  }
  continue_->setVisible(true);
  angel_->setVisible(lost);
}

void AlertStudyResultItem::tapClose() {
  Navigator::flow(Navigator::CMD_BACK);
  // Takes the main screen off the course's scene that present() set.
  if (auto main = ui::MainUI::ui()) main->restScene();
}

void AlertStudyResultItem::tapContinue() {
  if (Common::contested()) {
    Common::onContest();
    return;
  }
  const auto& study = role()->study();
  // Nothing is paid here; the price leaves the bag when the reply reaches buildCosts().
  Command::send(Command::STUDY_KEY, {{"gfId", study->gfId()}, {"sId", study->id()}});
}

void AlertStudyResultItem::tapAngel() {
  if (Common::contested()) {
    Common::onContest();
    return;
  }
  const auto& study = role()->study();
  // Captures nothing and asks for the study again when the tip closes, so it depends neither on
  // this popup nor on the locals here. Closing the tip in any way but ENTER sends nothing.
  auto ok = platform::makeListener([](platform::Event& e) {
    auto* close = dynamic_cast<vorn::events::CloseEvent*>(&e);
    if (!close || close->detail != vorn::events::CloseEvent::ENTER) return;
    Command::send(Command::CHANGE_FAIL_STUDY_KEY, {{"gfId", role()->study()->gfId()}});
  });
  auto tip = AlertStudyTip::show(Common::getConfigValue("ui", "CHANGE_WIN", "value"),
                                 platform::Value(study),
                                 Common::getConfigValue("ui", "TIP", "value"), 3, ok);
  Navigator::pop(tip, true, "center");
}

void AlertStudyResultItem::dispose() {
  // A second call does nothing. The chips are cut while the popup is still whole, before the base
  // class disposes of it.
  if (disposeed()) return;
  pump(false);
  costs_.cut();
  goods_.cut();
  costs_ = {};
  goods_ = {};
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
