/*
 * Shows how a finished job went, playing the outcome as one queue of up to three phases: the
 * result rows, the star story and the news. The constructor takes the reply and counts the rows,
 * so that the height is known before anything is built. init then builds the frame and the phases;
 * the step functions add hidden parts and push the steps that reveal them. run drives the queue,
 * and toEnd applies the rest of the reply once it has ended. rowCount and the step functions must
 * test the same conditions, or the rows no longer fit the height.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "cc/vyx/velisse/utils/WorkStoryOper.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/PropertyOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"
#include "vorn/utils/opers/effect/ZoomEffect.h"

namespace cc::vyx::velisse::item {

namespace {

using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::PropertyOper;
using vorn::utils::opers::Queue;
using vorn::utils::opers::SoundOper;
using vorn::utils::opers::TweenOper;
using vorn::utils::opers::effect::ZoomEffect;
using Steps = std::vector<OperPtr>;

constexpr const char* FRAME = "ui/item/item_back.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr const char* ROW_FRAME = "ui/item/item_box_27.png";
const platform::Rectangle ROW_FRAME_CENTRE{20, 20, 160, 80};
constexpr const char* ASSESS_LABEL = "ui/{lang}item/assess_t.png";
constexpr const char* RANK_LABEL = "ui/{lang}item/top_t.png";
constexpr const char* STAR = "ui/item/star_1.png";
constexpr double CONTENT_X = 20;
constexpr double CONTENT_Y = 8;
constexpr double LABEL_WIDTH = 60;
constexpr double LABEL_GAP = 10;
constexpr double STAR_SIZE = 30;
constexpr double STAR_Y = 8;
constexpr double GAIN_X = 400;
constexpr double GAIN_Y = -22;
constexpr std::uint32_t BAR_COLOR = 0xFD674F;
constexpr std::uint32_t TITLE_COLOR = 0xFFE070;
constexpr double TITLE_SIZE = 30;
constexpr double GROWN = 1.2;
constexpr int ROW_FADE_MS = 200;
constexpr int COUNT_MS = 300;
constexpr int ASSESS_HOLD_MS = 200;
constexpr int STAR_MS = 100;
constexpr int REWARD_HOLD_MS = 300;
constexpr int GROW_MS = 100;
constexpr int EXP_FADE_MS = 300;
constexpr int GAIN_SHOWN_MS = 300;
constexpr int FULL_BAR_MS = 500;
constexpr int CELL_FADE_MS = 300;
constexpr std::int32_t MAX_STARS = 5;
constexpr std::int32_t CURRENCY_TYPES = 5;
// Indexed by currency type minus 1, so only types 1 and 2 have a counter here; currencySteps
// checks the type before it looks one up.
constexpr const char* CURRENCY_KEYS[] = {"tween_cash", "tween_gold"};

const std::shared_ptr<data::RoleData>& role() {
  return data::UserData::getInstance()->role();
}

std::string sound(const char* name) {
  return Common::getPath(std::string("media/") + name + ".mp3", 5);
}

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

// The steps run long after the function that built them has returned, so the functions given here
// hold their parts by shared pointer or by value, never by reference to a local.
OperPtr call(std::function<void()> f) {
  return std::make_shared<FunctionOper>(std::move(f));
}

// Shown transparent, then faded in.
void fadeIn(Steps& steps, const platform::DisplayObjectPtr& target, int ms) {
  steps.push_back(std::make_shared<PropertyOper>(
      target,
      PropertyOper::Values{{"visible", platform::Value(true)}, {"alpha", platform::Value(0.0)}}));
  steps.push_back(std::make_shared<TweenOper>(target, ms, vars({{"alpha", 1}})));
}

// A bar tween over its share of 500 ms; one of no length is set at once.
void barTo(Steps& steps, const ExpBarItemPtr& bar, std::int32_t to, int ms) {
  if (ms > 0)
    steps.push_back(std::make_shared<TweenOper>(bar, ms, vars({{"percent", to}})));
  else
    steps.push_back(call([bar, to] { bar->setPercent(to); }));
}

// The time a bar needs for this share of its length, so that it moves at one speed: 40 percent
// takes 200 ms. The clamp keeps a share above 100 at 500 ms and a negative one at 0, which barTo
// sets without a tween.
int barMs(std::int32_t percent) {
  return FULL_BAR_MS * std::clamp(percent, 0, 100) / 100;
}

// The number of stars to draw: 7 is drawn as 5, a negative number as none.
std::int32_t heldStars(std::int32_t stars) {
  return std::clamp(stars, 0, MAX_STARS);
}

// A currency the reward does not hold counts as 0, so callers need only test for an amount above
// 0.
std::int32_t currencyAmount(const data::RewardData& reward, std::int32_t type) {
  auto currency = reward.currencys()->getCurrency(type);
  return currency ? currency->value() : 0;
}

// The first experience entry, the girl and her ability of its type; the ability null when the
// entry is none of hers.
struct Gain {
  data::ExpDataPtr entry;
  data::GirlDataPtr girl;
  data::AbilityDataPtr ability;
};

// An empty list leaves all three null. Both rowCount and experienceSteps ask here, so the row that
// was counted is the row that gets built.
Gain gainOf(const data::JobsData& job, const data::RewardData& reward) {
  Gain out;
  const auto& list = reward.exps()->list();
  if (list.empty()) return out;
  out.entry = list.front();
  out.girl = role()->girls()->getGirl(job.gfId());
  if (out.girl && out.entry) out.ability = out.girl->ability()->getAbilityData(out.entry->type());
  return out;
}

// A contest job is paid from the contest's own reward, any other from the job's. Every reader of
// the reward goes through here, so that the row count and the rows look at the same bundle.
const data::RewardDataPtr& bundleOf(const data::JobsData& job) {
  auto line = job.current();
  bool contest = line && line->type() == AlertWorkResultItem::CONTEST_TYPE;
  return contest ? job.contest()->reward() : job.reward();
}

std::string jobCell(const char* column) {
  return Common::getConfigValue("sys_job", std::to_string(role()->job()->id()), column);
}

}  // namespace

// ===== The rules ==========================================================================

std::int32_t AlertWorkResultItem::assessment(std::int32_t rate, std::int32_t reduceRate) {
  // A reduction of 0 or less is ignored, so it cannot raise the result. The subtraction is done in
  // 64 bits to keep it from overflowing, and the division drops the remainder: 8550 less 1000 is
  // 7550, which gives 75.
  auto kept = reduceRate > 0 ? std::int64_t{rate} - reduceRate : std::int64_t{rate};
  return static_cast<std::int32_t>(kept / 100);
}

// In percent, so 100 leaves the amount as it is. That is also the answer for 0 or 1 star and for
// numbers outside the range.
std::int32_t AlertWorkResultItem::starMultiplier(std::int32_t stars) {
  switch (stars) {
    case 2:
      return 130;
    case 3:
      return 160;
    case 4:
      return 200;
    case 5:
      return 300;
    default:
      return 100;
  }
}

// In percent, with places counted from 1. Anything outside 1 to 3, 0 and negative numbers
// included, gets 30.
std::int32_t AlertWorkResultItem::placeMultiplier(std::int32_t place) {
  switch (place) {
    case 1:
      return 300;
    case 2:
      return 150;
    case 3:
      return 100;
    default:
      return 30;
  }
}

// Works back from the paid amount to the one before the multiplier: 260 at 130 gives "200 x130%".
// The remainder is dropped, so 100 at 130 shows 76. The product is taken in 64 bits, and the lower
// bound of 1 prevents a division by zero.
std::string AlertWorkResultItem::baseText(std::int32_t amount, std::int32_t multiplier) {
  auto base = std::int64_t{amount} * 100 / std::max(1, multiplier);
  return std::to_string(base) + " x" + std::to_string(multiplier) + "%";
}

std::string AlertWorkResultItem::figureLabel(std::int32_t lineType) {
  switch (lineType) {
    case 2:
      return "ui/{lang}item/pop_t.png";
    case 3:
      return "ui/{lang}item/sale_t.png";
    case 5:
      return "ui/{lang}item/boxoff_t.png";
    default:
      return "";
  }
}

// Starts at 1 for the assessment row, which the stars share. A rank adds two rows, place and
// figure. With a rank, two currencies above 0 and an experience row the count is 1 + 2 + 2 + 1 =
// 6. Items are not counted, as their strip has a height of its own in heightFor. A condition
// changed here must be changed in the matching step function too.
std::size_t AlertWorkResultItem::rowCount(const data::JobsData& job) {
  std::size_t rows = 1;
  if (job.rank()) rows += 2;
  const auto& reward = *bundleOf(job);
  for (std::int32_t type = 1; type <= CURRENCY_TYPES; ++type)
    if (currencyAmount(reward, type) > 0) ++rows;
  if (gainOf(job, reward).ability) ++rows;
  return rows;
}

// Follows the layout from top to bottom: the rows at equal steps, then the item strip if there is
// one, then the margin.
double AlertWorkResultItem::heightFor(std::size_t rows, bool items) {
  double bottom = ROWS_Y + ROW_GAP * static_cast<double>(rows);
  if (items) bottom += ITEMS_HEIGHT;
  return bottom + BOTTOM_MARGIN;
}

// ===== Building ===========================================================================

AlertWorkResultItem::AlertWorkResultItem() {
  // The reply that ended the job, taken once: its news now, its job list at the end.
  reply_ = Command::data().toJson();
  const auto& job = *role()->job();
  // Kept because build places the item strip below the rows before any row exists.
  rowCount_ = rowCount(job);
  // Sized from the start: the navigator centres it by this size.
  setWidth(WIDTH);
  setHeight(heightFor(rowCount_, !rewardBundle()->props()->list().empty()));
  auto line = job.current();
  // The contest's place is raised by one to fit placeMultiplier: place 0 becomes 1 and pays 300
  // percent.
  multiplier_ = line && line->type() == CONTEST_TYPE ? placeMultiplier(job.contest()->place() + 1)
                                                     : starMultiplier(job.star());
}

const data::RewardDataPtr& AlertWorkResultItem::rewardBundle() const {
  return bundleOf(*role()->job());
}

void AlertWorkResultItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  // Has to come before the phases are made, because itemSteps puts its cells into the strip
  // created here.
  build();
  std::vector<OperPtr> phases;
  // All phases are built before the first step is played, so the values they read are those from
  // before the presentation. Building them also adds the rows. A phase with nothing to show is
  // null and is left out of the queue.
  for (auto phase : {getRewardOper(), getStoryOper(), getEventOper()})
    if (phase) phases.push_back(std::move(phase));
  auto queue = std::make_shared<Queue>(std::move(phases));
  setQueue(queue);
  queue->execute();
  pump(true);
}

void AlertWorkResultItem::build() {
  auto frame = std::make_shared<Scale9Grid>(PictureUtil::asset(FRAME), FRAME_CENTRE);
  frame->setWidth(WIDTH);
  frame->setHeight(height());
  addChild(frame);

  title_ = std::make_shared<Text>();
  title_->setType(Text::CENTER);
  title_->setWidth(WIDTH);
  title_->setHeight(TITLE_SIZE + 10);
  title_->setSize(TITLE_SIZE);
  title_->setBold(true);
  title_->setColor(TITLE_COLOR);
  title_->setY(TITLE_Y);
  title_->setText(jobCell("name"));
  addChild(title_);

  picture_ = std::make_shared<MapItem>();
  picture_->setScaleX(PICTURE_SCALE);
  picture_->setScaleY(PICTURE_SCALE);
  // Centres a picture 314 wide before scaling, rounded down to a whole pixel.
  picture_->setX(std::floor((WIDTH - 314 * PICTURE_SCALE) / 2));
  picture_->setY(PICTURE_Y);
  picture_->setIcon(Common::getCellPath("ui/map/", jobCell("icon_id"), ".jpg"));
  addChild(picture_);

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - 92);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { onClickClose(); }));
  addChild(close_);

  items_ = std::make_shared<SlipItem>(SlipItem::DIRECTION_HORIZONTAL,
                                      platform::Rectangle{0, 0, ITEMS_WIDTH, ITEMS_HEIGHT});
  items_->setX(ITEMS_X);
  // The place the next row would take after the counted ones. The strip stays hidden until
  // itemSteps has its turn, and for good when there are no items.
  items_->setY(ROWS_Y + ROW_GAP * static_cast<double>(rowCount_));
  items_->setVisible(false);
  addChild(items_);
}

std::shared_ptr<Item> AlertWorkResultItem::addRow() {
  auto row = std::make_shared<Item>();
  row->setX(ROW_X);
  // The number of rows so far is the new row's index, so the first one lands at ROWS_Y and the
  // order of the calls is the order on screen. Each row starts hidden and waits for its own
  // fade-in step.
  row->setY(ROWS_Y + ROW_GAP * static_cast<double>(rows_.size()));
  auto back = std::make_shared<Scale9Grid>(PictureUtil::asset(ROW_FRAME), ROW_FRAME_CENTRE);
  back->setWidth(ROW_WIDTH);
  back->setHeight(ROW_HEIGHT);
  row->addChild(back);
  row->setVisible(false);
  addChild(row);
  rows_.push_back(row);
  return row;
}

// ===== Phase 1: the rows ===================================================================

OperPtr AlertWorkResultItem::getRewardOper() {
  // The order of these calls sets both the order of the rows and the order in which they play.
  // starSteps relies on assessmentSteps having run, since it draws into the row made there.
  Steps steps;
  assessmentSteps(steps);
  starSteps(steps);
  rankSteps(steps);
  currencySteps(steps);
  experienceSteps(steps);
  itemSteps(steps);
  return std::make_shared<Queue>(std::move(steps));
}

void AlertWorkResultItem::assessmentSteps(Steps& steps) {
  const auto& job = *role()->job();
  auto row = addRow();
  assess_ = std::make_shared<PercentItem>("num");
  assess_->setType(ASSESS_LABEL);
  assess_->setX(CONTENT_X);
  assess_->setY(CONTENT_Y);
  row->addChild(assess_);
  fadeIn(steps, row, ROW_FADE_MS);
  steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
  std::int32_t a = assessment(job.rate(), job.reduceRate());
  steps.push_back(std::make_shared<TweenOper>(assess_, COUNT_MS, vars({{"value", a}})));
  steps.push_back(std::make_shared<DelayOper>(ASSESS_HOLD_MS));
  auto number = assess_;
  steps.push_back(call([number, a] {
    // The count ends on the assessment whatever the frames made of it.
    number->setValue(a);
    // The number makes way for the stars, which starSteps shows in this same row.
    number->remove();
  }));
}

void AlertWorkResultItem::starSteps(Steps& steps) {
  auto row = rows_.front();
  std::int32_t count = heldStars(role()->job()->star());
  // From the left edge of the first star to the right edge of the last: three stars take two gaps
  // and one star's width. Without stars the label is centred alone.
  double stars = count > 0 ? STAR_GAP * (count - 1) + STAR_SIZE : 0;
  double total = LABEL_WIDTH + (count > 0 ? LABEL_GAP + stars : 0);
  double left = std::floor((ROW_WIDTH - total) / 2);
  starLabel_ = PictureUtil::image(ASSESS_LABEL, false, left, CONTENT_Y);
  starLabel_->setVisible(false);
  row->addChild(starLabel_);
  fadeIn(steps, starLabel_, ROW_FADE_MS);
  for (std::int32_t i = 0; i < count; ++i) {
    auto star =
        PictureUtil::image(STAR, false, left + LABEL_WIDTH + LABEL_GAP + STAR_GAP * i, STAR_Y);
    star->setVisible(false);
    row->addChild(star);
    stars_.push_back(star);
    // From twice its size to its own, about its top-left corner, while fading in.
    steps.push_back(std::make_shared<PropertyOper>(
        star, PropertyOper::Values{{"visible", platform::Value(true)},
                                   {"alpha", platform::Value(0.0)},
                                   {"scaleX", platform::Value(2.0)},
                                   {"scaleY", platform::Value(2.0)}}));
    steps.push_back(std::make_shared<TweenOper>(
        star, STAR_MS, vars({{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}})));
    // Placed after the tween, so it sounds when the star has reached its own size.
    steps.push_back(std::make_shared<SoundOper>(sound("jinbi")));
  }
}

void AlertWorkResultItem::rankSteps(Steps& steps) {
  const auto& job = *role()->job();
  // The same test as in rowCount, which adds two rows for a rank.
  if (!job.rank()) return;
  const auto& entry = *job.rank();
  // A missing rank or score is shown as 0; its row is still built, because the height already
  // includes it.
  const data::Json* rank = data::Reply::find(entry, "rank");
  const data::Json* score = data::Reply::find(entry, "score");

  auto placeRow = addRow();
  rankRow_ = std::make_shared<IconStateItem>();
  rankRow_->setType(RANK_LABEL);
  rankRow_->setX(CONTENT_X);
  rankRow_->setY(CONTENT_Y);
  rankRow_->setValue(std::to_string(rank ? data::Reply::toInt(*rank) : 0));
  placeRow->addChild(rankRow_);
  fadeIn(steps, placeRow, ROW_FADE_MS);

  auto line = job.current();
  std::int32_t type = line ? line->type() : 0;
  // The factor is drawn now, once: the row shows one figure for good.
  std::int32_t figure = Common::getRankFigure(score ? data::Reply::toInt(*score) : 0, type);
  auto figureRow = addRow();
  figureRow_ = std::make_shared<IconStateItem>();
  figureRow_->setType(figureLabel(type));
  figureRow_->setX(CONTENT_X);
  figureRow_->setY(CONTENT_Y);
  figureRow_->setValue(Common::getTenThousand(figure));
  figureRow->addChild(figureRow_);
  fadeIn(steps, figureRow, ROW_FADE_MS);
}

void AlertWorkResultItem::currencySteps(Steps& steps) {
  const auto& reward = *rewardBundle();
  for (std::int32_t type = 1; type <= CURRENCY_TYPES; ++type) {
    std::int32_t amount = currencyAmount(reward, type);
    // Skips what rowCount skips, so that no row is built without room for it.
    if (amount <= 0) continue;
    auto row = addRow();
    auto chip = std::make_shared<IconStateItem>();
    // A type without an icon path still gets its row, with the text alone.
    if (auto icon = Common::getContestIconPath(type)) chip->setIcon(*icon);
    chip->setX(CONTENT_X);
    chip->setY(CONTENT_Y - 4);
    // The row first shows how the amount came about, such as "200 x130%"; the step between the two
    // zooms then replaces it with the amount paid, 260, while the chip is at its largest.
    chip->setValue(baseText(amount, multiplier_));
    row->addChild(chip);
    rewardRows_.push_back(chip);

    steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
    fadeIn(steps, row, ROW_FADE_MS);
    steps.push_back(std::make_shared<DelayOper>(REWARD_HOLD_MS));
    // Grows and shrinks about a point fixed now, so that it comes back where it stood.
    platform::Point centre{chip->x() + chip->width() / 2, chip->y() + ROW_HEIGHT / 2};
    steps.push_back(std::make_shared<ZoomEffect>(chip, centre, GROWN, GROW_MS));
    steps.push_back(call([chip, amount] { chip->setValue(std::to_string(amount)); }));
    steps.push_back(std::make_shared<ZoomEffect>(chip, centre, 1.0, GROW_MS));
    // The bag holds the amounts already: the counters count up to them now.
    if (type <= 2) action::ChipSteps::send(steps, CURRENCY_KEYS[type - 1]);
  }
}

void AlertWorkResultItem::experienceSteps(Steps& steps) {
  const auto& job = *role()->job();
  const auto& reward = *rewardBundle();
  auto gain = gainOf(job, reward);
  // With no entry or no girl there is nothing to show and nobody to credit. rowCount has counted
  // no row in this case either.
  if (!gain.entry || !gain.girl) return;
  // Every entry goes into the girl's ability of its type at once; only the first is shown.
  std::vector<data::ExpDataPtr> all(reward.exps()->list().begin(), reward.exps()->list().end());
  auto girl = gain.girl;
  // A step and not done at once, so that the girl's ability changes only after the level changes
  // have been played. Entries for abilities she lacks are skipped, and she notifies once, after
  // the last entry.
  auto copyAll = call([girl, all] {
    for (const auto& entry : all) {
      if (!entry) continue;
      if (auto target = girl->ability()->getAbilityData(entry->type())) entry->copy(*target);
    }
    girl->notify();
  });
  // The first entry fits none of her abilities, so there is no row, but later entries may fit and
  // still have to be credited.
  if (!gain.ability) {
    steps.push_back(std::move(copyAll));
    return;
  }
  const auto& e = *gain.entry;
  const auto& a = *gain.ability;
  auto row = addRow();
  levelRow_ = std::make_shared<IconStateItem>();
  if (auto label = Common::getAbilityTextPicPath(a.type())) levelRow_->setType(*label);
  levelRow_->setX(CONTENT_X);
  levelRow_->setY(CONTENT_Y);
  // Level and percent are read while the steps are being built, before copyAll changes the
  // ability, so the row opens on the old state.
  levelRow_->setValue(std::to_string(a.ovalue()));
  row->addChild(levelRow_);
  expBar_ = std::make_shared<ExpBarItem>(BAR_COLOR);
  expBar_->setX(BAR_X);
  expBar_->setY(CONTENT_Y + 2);
  expBar_->setPercent(a.percent());
  row->addChild(expBar_);
  gain_ = std::make_shared<ExpItem>();
  gain_->setX(GAIN_X);
  gain_->setY(GAIN_Y);
  gain_->setVisible(false);
  row->addChild(gain_);
  fadeIn(steps, row, EXP_FADE_MS);

  // A change of 0 has no label and no pause, and the bar starts moving right after the fade-in.
  if (e.addExp() != 0) {
    auto label = gain_;
    std::string text = "Exp" + vorn::utils::getNumberToString(e.addExp(), 1);
    steps.push_back(call([label, text] {
      label->setValue(text);
      label->setVisible(true);
    }));
    steps.push_back(std::make_shared<DelayOper>(GAIN_SHOWN_MS));
    steps.push_back(call([label] { label->setVisible(false); }));
  }

  auto bar = expBar_;
  auto level = levelRow_;
  // Levels with bonuses decide the steps; the label counts from the base level.
  std::int64_t d = std::int64_t{e.value()} - a.value();
  std::int32_t s = a.percent();
  // One round per level gained: fill the bar, empty it, raise the label. From level 3 at 40
  // percent to level 5 at 25 percent, the first round covers the missing 60 in 300 ms, the second
  // a full bar in 500 ms, and the tween after the loops goes to 25 in 125 ms.
  for (std::int64_t i = 1; i <= d; ++i) {
    steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
    barTo(steps, bar, 100, barMs(100 - (i == 1 ? s : 0)));
    steps.push_back(call([bar, level, shown = std::int64_t{a.ovalue()} + i] {
      bar->setPercent(0);
      level->setValue(std::to_string(shown));
    }));
  }
  // The mirror image for lost levels: the bar drains, jumps to full and the label goes down. The
  // first round covers only what the bar held, so from 30 percent it takes 150 ms; each later one
  // takes 500 ms.
  for (std::int64_t i = 1; i <= -d; ++i) {
    steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
    barTo(steps, bar, 0, barMs(i == 1 ? s : 100));
    steps.push_back(call([bar, level, shown = std::int64_t{a.ovalue()} - i] {
      bar->setPercent(100);
      level->setValue(std::to_string(shown));
    }));
  }
  // Comes after the level rounds and before the last bar movement, so the girl holds her new
  // values by the time the bar settles.
  steps.push_back(std::move(copyAll));
  std::int32_t p = e.percent();
  if (p > 0) {
    steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
    // A percent above 100 is held at a full bar, and its time at 500 ms.
    barTo(steps, bar, std::min(p, 100), barMs(p));
  }
}

void AlertWorkResultItem::itemSteps(Steps& steps) {
  const auto& props = rewardBundle()->props()->list();
  if (props.empty()) return;
  auto list = items_;
  steps.push_back(call([list] { list->setVisible(true); }));
  for (const auto& prop : props) {
    if (!prop) continue;
    // Equipment gets a cell class of its own; everything else shares the plain one.
    PropItemPtr cell = prop->type() == data::PropData::EQUIP ? std::make_shared<EquipExpItem>()
                                                             : std::make_shared<PropItem>();
    cell->setScaleX(CELL_SCALE);
    cell->setScaleY(CELL_SCALE);
    // Counts the cells made and not the props seen, so a null prop leaves no hole in the strip.
    cell->setX(CELL_GAP * static_cast<double>(cells_.size()));
    cell->setProp(prop);
    cell->setVisible(false);
    items_->addChild(cell);
    cells_.push_back(cell);
    steps.push_back(std::make_shared<SoundOper>(sound("jinbi")));
    fadeIn(steps, cell, CELL_FADE_MS);
  }
  // The cells all exist by now, though none has been shown, so the number can be tested here; the
  // step itself runs after the last cell has faded in.
  if (cells_.size() >= BAR_KEPT_FROM)
    steps.push_back(call([list] { list->setAutoBarEnable(false); }));
}

// ===== Phases 2 and 3: the star story and the news ==========================================

OperPtr AlertWorkResultItem::getStoryOper() const {
  std::int32_t stars = role()->job()->star();
  // Only 1 to 5 stars have a story column: 4 stars read "star4_plot". The null returned here, or
  // for a cell that names no story, makes init leave the phase out.
  if (stars < 1 || stars > MAX_STARS) return nullptr;
  auto column = "star" + std::to_string(stars) + "_plot";
  auto story = jobCell(column.c_str());
  if (!AlertStoryItem::named(story)) return nullptr;
  return std::make_shared<utils::WorkStoryOper>(STAR_STORY, story);
}

OperPtr AlertWorkResultItem::getEventOper() const {
  // A reply without a list of events has no news phase. Entries that are not objects are skipped,
  // and if none remain the phase is dropped as well.
  const data::Json* events = data::Reply::find(reply_, "event_list");
  if (!events || !events->is_array()) return nullptr;
  Steps steps;
  for (const auto& entry : *events) {
    if (!entry.is_object()) continue;
    steps.push_back(std::make_shared<utils::NewsOper>(
        platform::Value(std::make_shared<platform::JsonObject>(entry))));
  }
  if (steps.empty()) return nullptr;
  return std::make_shared<Queue>(std::move(steps));
}

// ===== The end and closing ================================================================

void AlertWorkResultItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) {
    pump(false);
    return;
  }
  // The end is noticed on the call after the last step, not during it. toEnd then clears the
  // queue, so a further call would take the branch above and just leave the pump.
  if (queue->step() != vorn::utils::opers::Oper::END) {
    queue->run(interval);
    return;
  }
  toEnd();
}

void AlertWorkResultItem::toEnd() {
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  const auto& job = role()->job();
  // Both calls come before the parse below, so they are given the job as it finished and not as
  // the reply's list changes it.
  Common::honors(2, *job);
  Common::honors(4, *job);
  const data::Json* list = data::Reply::find(reply_, "job_list");
  // Without a job list in the reply the job keeps its present data.
  if (list && list->is_object()) job->parse(*list);
  Common::execute();
}

void AlertWorkResultItem::onClickClose() {
  // Taps are ignored while the presentation runs, so the job is not reset under it and toEnd gets
  // to apply the reply.
  if (presenting()) return;
  // Going back may release the last other reference to this popup; this one keeps it alive until
  // the function returns.
  auto hold = self();
  Navigator::flow(Navigator::CMD_BACK);
  // Reset only after the popup has been left, since its contents are drawn from this job.
  role()->job()->initialize();
  if (auto main = ui::MainUI::ui()) main->restScene();
}

void AlertWorkResultItem::dispose() {
  // A second call does nothing. The first leaves the pump before the base class takes the popup
  // apart, so that run is not called on a disposed popup.
  if (disposeed()) return;
  pump(false);
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
