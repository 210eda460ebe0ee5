/*
 * Plays one step of a running job from the reply that decided it. readDatas() books the reply into
 * the role's shared job and bag, then update() builds the start story, the cost, the won or lost
 * picture, the bars and the closing story into one queue. run() drives that queue, and once it has
 * ended toEnd() either leaves the popup or clears the rewards and shows the buttons. The bookings
 * are made while the queue is built, so the animation only shows what already holds. A reply that
 * arrives during a sequence cuts it short first.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkTip.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "cc/vyx/velisse/utils/WorkStoryOper.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"
#include "vorn/utils/opers/effect/ZoomEffect.h"

namespace cc::vyx::velisse::item {

namespace {

using action::ChipSteps;
using data::Reply;
using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::SoundOper;
using vorn::utils::opers::TweenOper;
using vorn::utils::opers::effect::ZoomEffect;

constexpr const char* PANEL = "ui/item/item_back.png";
const platform::Rectangle PANEL_CENTRE{40, 40, 469, 587};
constexpr const char* INNER = "ui/item/item_box_26.png";
const platform::Rectangle INNER_CENTRE{10, 10, 482, 39};
constexpr double TITLE_Y = 26;
constexpr double TITLE_SIZE = 30;
constexpr std::uint32_t TITLE_COLOR = 0xFFE070;
constexpr double CG_X = (AlertWorkingItem::WIDTH - CGItem::WIDTH) / 2;
constexpr double CG_Y = 80;
constexpr double CG_SLIDE_X = 300;
constexpr double STAMP_SIZE = 75;
// The stamp keeps 12 units from the right and bottom edges of the picture.
constexpr double STAMP_X = CG_X + CGItem::WIDTH - STAMP_SIZE - 12;
constexpr double STAMP_Y = CG_Y + CGItem::HEIGHT - STAMP_SIZE - 12;
constexpr double BADGE_X = 8;
constexpr double BADGE_Y = 8;
constexpr double ROW_LABEL_X = 36;
constexpr double ROW_BAR_X = 236;
constexpr double PROGRESS_Y = 494;
constexpr double ASSESS_Y = 552;
constexpr double ROW_SCALE = 0.9;
constexpr std::uint32_t PROGRESS_COLOR = 0x58D040;
constexpr double NOTE_X = ROW_BAR_X + 200;
constexpr double NOTE_SIZE = 24;
constexpr std::uint32_t NOTE_COLOR = 0x7CFF5A;
constexpr double BUTTON_WIDTH = 160;
constexpr double BUTTON_Y = 615;
constexpr double CLOSE_INSET = 70;
constexpr int FADE_MS = 200;
constexpr int SLIDE_MS = 100;
constexpr int STEP_WAIT_MS = 500;
constexpr int RETRY_WAIT_MS = 200;
constexpr int BARS_WAIT_MS = 300;
constexpr int NOTE_MS = 300;
// A fill lasts by the percentage it ends at, not by the distance covered: ending at 60 takes 300
// ms wherever the bar began.
constexpr int FILL_MS_PER_PERCENT = 5;
constexpr double CHIP_Y = 85;
constexpr double CHIP_OTHER_Y = 105;
constexpr double CHIP_END_Y = 55;
constexpr double OTHER_BAND = 200;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

OperPtr call(std::function<void()> fun) {
  return std::make_shared<FunctionOper>(std::move(fun));
}

OperPtr sound(const char* file) {
  return std::make_shared<SoundOper>(Common::getPath(std::string(Common::medias) + file, 5));
}

OperPtr sequence(std::vector<OperPtr> steps) {
  return std::make_shared<Queue>(std::move(steps));
}

// Shrinks from twice its size to its own about its top-left corner while it fades in.
void zoomIn(std::vector<OperPtr>& steps, const platform::DisplayObjectPtr& target) {
  // This runs as a step of the sequence, so the target keeps its look until the steps before it
  // are over.
  steps.push_back(call([target] {
    target->setAlpha(0);
    target->setScaleX(2);
    target->setScaleY(2);
  }));
  // The position is read while the sequence is being built, so the target must already stand at
  // its final place when zoomIn() is called.
  steps.push_back(std::make_shared<ZoomEffect>(target, platform::Point{target->x(), target->y()}, 1,
                                               FADE_MS, vars({{"alpha", 1}})));
}

std::shared_ptr<Button> button(const char* picture, double x) {
  auto b = std::make_shared<Button>(PictureUtil::image(picture));
  b->setX(x);
  b->setY(BUTTON_Y);
  return b;
}

TextPtr note(double y) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(NOTE_SIZE);
  text->setColor(NOTE_COLOR);
  text->setBold(true);
  text->setX(NOTE_X);
  text->setY(y);
  text->setVisible(false);
  return text;
}

}  // namespace

AlertWorkingItem::AlertWorkingItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// Gives the path of the cost chips by kind. The two arguments are the place for chips of a kind
// without an entry of its own; getNeedOper() passes them in global coordinates.
ChipSteps::FlightTable AlertWorkingItem::costFlights(double otherX, double otherY) {
  ChipSteps::FlightTable table;
  for (auto kind : {ChipSteps::Kind::CASH, ChipSteps::Kind::GOLD, ChipSteps::Kind::ENERGY}) {
    auto flight = ChipSteps::counterFlight(kind, CHIP_Y, CHIP_Y, CHIP_END_Y);
    // The flight from counterFlight() is kept except for its sound, so these cost chips fly
    // silently.
    flight.sound.clear();
    table.flights[kind] = flight;
  }
  ChipSteps::Flight other;
  other.startX = ChipSteps::goldX();
  other.startY = CHIP_OTHER_Y;
  other.fadeInY = CHIP_Y;
  other.endY = CHIP_END_Y;
  // These three share one path: they start at the gold counter's x, lower than the cash, gold and
  // energy chips, and end at the same height as those.
  for (auto kind : {ChipSteps::Kind::CRYSTAL, ChipSteps::Kind::MAGIC, ChipSteps::Kind::HONOR})
    table.flights[kind] = other;
  // With one height for start, fade and end, these chips do not travel up or down.
  ChipSteps::Flight inside;
  inside.startX = otherX;
  inside.startY = otherY;
  inside.fadeInY = otherY;
  inside.endY = otherY;
  table.otherwise = inside;
  return table;
}

// Reads "limit:type:amount:type:amount". "3:1:500:3:20" gives 500 of type 1 and 20 of type 3, the
// leading 3 being the limit that retryLimit() reads. The result is never null, so callers may use
// its currencies at once.
data::NeedDataPtr AlertWorkingItem::retryNeed(const std::string& changeResult) {
  auto need = std::make_shared<data::NeedData>();
  auto fields = Reply::split(changeResult, ':');
  std::vector<bool> taken(6, false);
  // Starts behind the limit and needs a full pair, so a type left without an amount at the end is
  // ignored.
  for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
    std::int32_t type = Reply::textToInt(fields[i]);
    std::int32_t amount = Reply::textToInt(fields[i + 1]);
    // The range test must come before taken[type], which has slots for 0 to 5 only. When a type is
    // named twice, the first valid amount counts.
    if (type < 1 || type > 5 || amount <= 0 || taken[type]) continue;
    taken[type] = true;
    need->currencys()->getCurrency(type)->setValue(amount);
  }
  return need;
}

std::int32_t AlertWorkingItem::retryLimit(const std::string& changeResult) {
  auto fields = Reply::split(changeResult, ':');
  return fields.empty() ? 0 : Reply::textToInt(fields[0]);
}

// Whole percent, rounded down and held within 0 to 100: 3 of 8 gives 37. The product is formed in
// 64 bits, so a large part cannot overflow, and a whole of 0 or less gives 0 instead of a division
// by zero.
std::int32_t AlertWorkingItem::percentOf(std::int32_t part, std::int32_t whole) {
  if (whole <= 0 || part <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(100, 100LL * part / whole));
}

// Reads the id anew on each call, so after a reply has put the contest in the job's place the
// cells are the contest's.
std::string AlertWorkingItem::jobCell(const char* column) const {
  return Common::getConfigValue("sys_job", std::to_string(role()->job()->id()), column);
}

bool AlertWorkingItem::contestJob() const {
  // A job without a current line counts as no contest.
  auto line = role()->job()->current();
  return line && line->type() == CONTEST_TYPE;
}

bool AlertWorkingItem::lastStep() const {
  const auto& job = role()->job();
  // Steps beyond the maximum count as the last one too, so the sequence still leads out of the
  // popup.
  return job->steps() >= job->maxSteps();
}

// True when Common::contested() holds while the job shown is not the contest itself. Both action
// buttons ask this before they send, and go to the contest instead.
bool AlertWorkingItem::divertToContest() const {
  return Common::contested() && !contestJob();
}

// ===== Opening ============================================================================

void AlertWorkingItem::init() {
  // The frame is added first, so that the rows and buttons added after it lie on top of the panel.
  AlertItem::init();
  setMouseChildren(true);
  addFrame();
  addRows();
  addButtons();
  playMusic();
}

void AlertWorkingItem::addFrame() {
  auto panel = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(PANEL)), PANEL_CENTRE);
  panel->setWidth(WIDTH);
  panel->setHeight(HEIGHT);
  addChild(panel);
  for (double y : {PROGRESS_Y - 12, ASSESS_Y - 12}) {
    auto inner =
        std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(INNER)), INNER_CENTRE);
    inner->setX(24);
    inner->setY(y);
    inner->setWidth(WIDTH - 48);
    inner->setHeight(52);
    addChild(inner);
  }
  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TITLE_SIZE);
  title_->setColor(TITLE_COLOR);
  title_->setBold(true);
  title_->setY(TITLE_Y);
  addChild(title_);
  setTitle();

  cg_ = std::make_shared<CGItem>();
  cg_->setX(CG_X);
  cg_->setY(CG_Y);
  addChild(cg_);
  stamp_ = std::make_shared<Image>();
  stamp_->setX(STAMP_X);
  stamp_->setY(STAMP_Y);
  stamp_->setAlpha(0);
  addChild(stamp_);
  hit_ = std::make_shared<HitItem>();
  hit_->setX(BADGE_X);
  hit_->setY(BADGE_Y);
  hit_->setVisible(false);
  addChild(hit_);
}

void AlertWorkingItem::setTitle() {
  // update() compares this id with the job's to notice that another job has taken over the popup.
  titled_ = role()->job()->id();
  title_->setText(jobCell("name"));
  // Centred after the text is set, because the width depends on the text.
  title_->setX((WIDTH - title_->width()) / 2);
}

void AlertWorkingItem::addRows() {
  progress_ = std::make_shared<PercentTxtItem>();
  progress_->setType(Common::getPath("ui/{lang}item/finish_t.png"));
  progress_->setScaleX(ROW_SCALE);
  progress_->setScaleY(ROW_SCALE);
  progress_->setX(ROW_LABEL_X);
  progress_->setY(PROGRESS_Y);
  addChild(progress_);
  progress_->setValue(progressShown_);
  progressBar_ = std::make_shared<ExpBarItem>(PROGRESS_COLOR);
  progressBar_->setX(ROW_BAR_X);
  progressBar_->setY(PROGRESS_Y);
  addChild(progressBar_);
  progressBar_->setPercent(0);
  // The note stands 30 above its bar and stays hidden until getRewardOper() shows it for a moment.
  plusOne_ = note(PROGRESS_Y - 30);
  plusOne_->setText("+1");
  addChild(plusOne_);

  assess_ = std::make_shared<PercentItem>("num1");
  assess_->setType(Common::getPath("ui/{lang}item/assess_t.png"));
  assess_->setScaleX(ROW_SCALE);
  assess_->setScaleY(ROW_SCALE);
  assess_->setX(ROW_LABEL_X);
  assess_->setY(ASSESS_Y);
  addChild(assess_);
  assess_->setValue(0);
  assessBar_ = std::make_shared<MultiBarItem>();
  assessBar_->setX(ROW_BAR_X);
  assessBar_->setY(ASSESS_Y);
  addChild(assessBar_);
  assessBar_->setPercent(0);
  change_ = note(ASSESS_Y - 30);
  addChild(change_);
}

void AlertWorkingItem::addButtons() {
  close_ = button("ui/button/close_1.png", WIDTH - CLOSE_INSET);
  // button() places every button on the bottom row; the close button is moved up to the top edge.
  close_->setY(0);
  continue_ = button("ui/{lang}button/continue.png", (WIDTH - BUTTON_WIDTH) / 2);
  // Centred in the right half of the popup. setButton() moves the continue button to the middle of
  // the left half when both are shown.
  angel_ = button("ui/{lang}button/angel.png", WIDTH / 2 + (WIDTH / 2 - BUTTON_WIDTH) / 2);
  angel_->setVisible(false);
  auto on = [this](void (AlertWorkingItem::*handler)()) {
    return guardedListener([this, handler](platform::Event&) { (this->*handler)(); });
  };
  close_->addEventListener(platform::MouseEvent::CLICK, on(&AlertWorkingItem::onClickClose));
  continue_->addEventListener(platform::MouseEvent::CLICK, on(&AlertWorkingItem::onClickContinue));
  angel_->addEventListener(platform::MouseEvent::CLICK, on(&AlertWorkingItem::onClickAngel));
  addChild(continue_);
  addChild(angel_);
  addChild(close_);
}

void AlertWorkingItem::playMusic() {
  Common::setBgm("bgm2");
}

// ===== A reply ============================================================================

void AlertWorkingItem::readDatas(int cmd, const platform::Value& data) {
  // A step still shown gives way to the new one, its chips landed at once.
  if (presenting()) endQueue();
  // Set before anything is built: it chooses the price, the way the picture changes and whether
  // the progress bar moves, and it keeps setButton() from offering a second retry.
  retry_ = cmd == Command::CHANGE_FAIL_JOB_KEY;
  const auto& job = role()->job();
  // Must be read before parse() takes the reply into the same record, or the assessment bar would
  // have no old value to start from.
  previous_ = job->rate();
  auto reply = data.toJson();
  job->parse(reply);
  // A paid retry counts as won, so the stamp, the sound and the picture are those of a win.
  if (retry_) job->setWined(true);

  // Asked after parse(), so the line the reply brought decides which bundle is booked.
  const auto& reward = contestJob() ? job->contest()->reward() : job->reward();
  const auto& bag = role()->bag();
  // The bag is credited before any step plays, so cutting the sequence short loses no reward.
  bag->addCurrency(*reward->currencys());
  bag->addPropList(*reward->props());
  // Only the reply's own tiredness: the bundle keeps the last value, which is no new tiredness.
  if (const auto* tired = Reply::get(reply, "tired_point")) {
    if (auto girl = role()->girls()->getCurrentGirl())
      girl->setTiredPoint(girl->tiredPoint() + Reply::toInt(*tired));
  }
  update(job);
}

void AlertWorkingItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                              const platform::Value&) {
  // Notices from anything but the role's current job are ignored.
  if (!observable || observable != role()->job()) return;
  if (continue_) continue_->setVisible(false);
  if (angel_) angel_->setVisible(false);
  if (auto main = ui::MainUI::ui()) main->setScene(jobCell("scene"));
  // Without the picture frame the popup is not built yet, so the scene changes but no sequence
  // starts.
  if (!cg_) return;
  // The contest taking the place of a running job plays on in this popup, under its own name.
  if (role()->job()->id() != titled_) setTitle();

  // The braced list calls the phases from left to right, and each one sets up its part as it is
  // called: the cost leaves the bag, the stamp is hidden, the bars go back to their old values. A
  // phase with nothing to show is null and is left out.
  std::vector<OperPtr> phases;
  for (auto phase :
       {getStartStoryOper(), getNeedOper(), getActionOper(), getRewardOper(), getStoryOper()})
    if (phase) phases.push_back(std::move(phase));
  auto steps = std::make_shared<Queue>(std::move(phases));
  setQueue(steps);
  steps->execute();
  // Paired with the pump(false) calls in run() and endQueue(), where the sequence ends.
  pump(true);
}

OperPtr AlertWorkingItem::getStartStoryOper() {
  const auto& story = role()->job()->story();
  // Type 0 stands for no story.
  if (story->type() == 0) return nullptr;
  return std::make_shared<utils::WorkStoryOper>(story->type(), story->oid());
}

OperPtr AlertWorkingItem::getNeedOper() {
  data::NeedDataPtr need;
  // A retry costs what the job's "change_result" names, a normal step what the job's own config
  // record asks for.
  if (retry_) {
    need = retryNeed(jobCell("change_result"));
  } else {
    need = Common::getNeedData(
        Common::getConfigObject("sys_job", std::to_string(role()->job()->id())), NEED_FLAGS);
  }
  // Emptied before the early returns, so a step without chips does not hold on to the flights of
  // the one before.
  flights_ = {};
  if (!need) return nullptr;
  const auto& bag = role()->bag();
  // The cost is taken here, while the sequence is built, and not when the chips land. Calling this
  // method again would take it again.
  bag->delCurrency(*need->currencys());
  bag->delPropList(*need->props());
  auto chips = Common::getNeed(need);
  if (!chips || chips->empty()) return nullptr;
  // Chips of no record stand in the popup, about its middle, at a height drawn in a band.
  auto middle = localToGlobal({WIDTH / 2.0 - 70, HEIGHT / 2.0 - OTHER_BAND / 2});
  double y = middle.y + std::floor(OTHER_BAND * Common::random());
  // Kept in the member so that endQueue() and dispose() can cut the flights while they are still
  // under way.
  flights_ = ChipSteps::fly(*chips, costFlights(middle.x, y));
  return flights_.group;
}

void AlertWorkingItem::setCG(bool won) {
  // The outcome picks the movie: an action "cook" leads to "cook_w" when won and "cook_l" when
  // lost.
  std::string action = jobCell("action_id");
  std::string relative = AlertStoryItem::named(action)
                             ? Common::getCellPath("ui/cg/", action + (won ? "_w" : "_l"), ".dbs")
                             : "";
  movieShown_ = relative;
  if (relative.empty()) {
    // An action without a name clears the frame, so the movie of an earlier step does not stay on
    // show.
    cg_->setSource(MovieItem::Source{});
    return;
  }
  cg_->setSource(MovieItem::Source(utils::AssetFile(Common::getPath(relative))));
}

OperPtr AlertWorkingItem::getActionOper() {
  const auto& job = role()->job();
  bool won = job->wined();
  stamp_->setSource(PictureUtil::asset(won ? "ui/button/o.png" : "ui/button/x.png"));
  // Hidden at once, although it zooms in later: the stamp of the last step must not show during
  // the story and the cost.
  stamp_->setAlpha(0);
  hit_->setVisible(false);
  std::vector<OperPtr> steps;
  // A normal step puts its movie in place straight away. A retry still has the lost one on show,
  // so that slides out and fades, the won one is swapped in, and the frame slides back.
  if (!retry_) {
    setCG(won);
    steps.push_back(std::make_shared<DelayOper>(STEP_WAIT_MS));
  } else {
    auto frame = cg_;
    steps.push_back(
        std::make_shared<TweenOper>(frame, SLIDE_MS, vars({{"alpha", 0}, {"x", CG_SLIDE_X}})));
    // The swap waits its turn in the sequence, after the fade, so the change of movie is not seen.
    steps.push_back(call(guarded([this] { setCG(true); })));
    steps.push_back(sound("xingyun.mp3"));
    steps.push_back(
        std::make_shared<TweenOper>(frame, SLIDE_MS, vars({{"alpha", 1}, {"x", CG_X}})));
    steps.push_back(std::make_shared<DelayOper>(RETRY_WAIT_MS));
  }
  zoomIn(steps, stamp_);
  // The badge counts wins in a row from the second on; a single win shows none.
  if (won && job->winCount() > 1) {
    auto badge = hit_;
    std::int32_t streak = job->winCount();
    steps.push_back(call([badge, streak] {
      badge->setValue(streak);
      badge->setVisible(true);
    }));
    zoomIn(steps, badge);
  }
  steps.push_back(sound(won ? "chenggong.mp3" : "shibai.mp3"));
  return sequence(std::move(steps));
}

void AlertWorkingItem::setProgress(std::int32_t steps, std::int32_t maxSteps) {
  progressShown_ = std::to_string(steps) + "/" + std::to_string(maxSteps);
  progress_->setValue(progressShown_);
}

void AlertWorkingItem::setAssessment(std::int32_t percent) {
  assessShown_ = percent;
  assess_->setValue(percent);
}

// Sets both bars to their values before the reply and returns the steps that move them to the new
// ones. Step 3 of 8 starts at "2/8" and 25 percent, shows "+1", fills to 37 percent in 185 ms and
// then reads "3/8".
OperPtr AlertWorkingItem::getRewardOper() {
  const auto& job = role()->job();
  std::int32_t steps = job->steps();
  std::int32_t max = job->maxSteps();
  std::vector<OperPtr> ops;
  ops.push_back(std::make_shared<DelayOper>(BARS_WAIT_MS));
  // A retry plays the same step again, so the progress row stays as it is.
  if (!retry_) {
    setProgress(steps - 1, max);
    progressBar_->setPercent(percentOf(steps - 1, max));
    auto plus = plusOne_;
    ops.push_back(call([plus] { plus->setVisible(true); }));
    ops.push_back(std::make_shared<DelayOper>(NOTE_MS));
    ops.push_back(call([plus] { plus->setVisible(false); }));
    std::int32_t p = percentOf(steps, max);
    if (p > 0) {
      ops.push_back(sound("gundong.mp3"));
      ops.push_back(std::make_shared<TweenOper>(progressBar_, FILL_MS_PER_PERCENT * p,
                                                vars({{"percent", p}})));
      // The figure changes only when the bar has arrived.
      ops.push_back(call(guarded([this, steps, max] { setProgress(steps, max); })));
    }
  }
  // The first step of a job starts from 0, whatever rate the record held before.
  std::int32_t previous = steps - 1 <= 0 ? 0 : previous_;
  std::int32_t before = previous / 100;
  setAssessment(before);
  assessBar_->setPercent(before);
  std::int32_t rate = job->rate();
  // Rates are in hundredths of a percent: from 1200 to 2000 the note tells of 8 and the bar goes
  // from 12 to 20. The subtraction is done in 64 bits so it cannot overflow. Without a change of
  // at least one whole percent, neither the note nor the fill is added.
  std::int32_t d = static_cast<std::int32_t>((static_cast<std::int64_t>(rate) - previous) / 100);
  if (d != 0) {
    auto change = change_;
    std::string text = vorn::utils::getNumberToString(d, 1) + "%";
    ops.push_back(call([change, text] {
      change->setText(text);
      change->setVisible(true);
    }));
    ops.push_back(std::make_shared<DelayOper>(NOTE_MS));
    ops.push_back(call([change] { change->setVisible(false); }));
    std::int32_t n = rate / 100;
    if (n > 0) {
      ops.push_back(sound("gundong.mp3"));
      // The assessment is not capped at 100 as the progress is, so the fill time is: from 400
      // percent on it stays at 2000 ms.
      ops.push_back(std::make_shared<TweenOper>(
          assessBar_,
          static_cast<int>(
              std::min<std::int64_t>(FILL_MS_PER_PERCENT * 1LL * n, FILL_MS_PER_PERCENT * 400LL)),
          vars({{"percent", n}})));
    }
    ops.push_back(call(guarded([this, n] { setAssessment(n); })));
  }
  return sequence(std::move(ops));
}

OperPtr AlertWorkingItem::getStoryOper() {
  const auto& job = role()->job();
  const char* column = nullptr;
  // Just these winning streaks have a story of their own; with other counts no column is read.
  switch (job->winCount()) {
    case 3:
      column = "win3_plot";
      break;
    case 6:
      column = "win6_plot";
      break;
    case 10:
      column = "win10_plot";
      break;
    default:
      break;
  }
  std::string streak = column ? jobCell(column) : "";
  bool last = lastStep();
  bool cut = !contestJob() && job->reduceRate() > 0;
  // The streak's story goes before the one for a reduced rate. On the last step its type also
  // tells how the job ended, so the reduction is not lost; a contest is never treated as cut.
  if (job->wined() && AlertStoryItem::named(streak)) {
    std::int32_t type = !last          ? AlertWorkStoryItem::STREAK
                        : contestJob() ? AlertWorkStoryItem::STREAK_CONTEST
                        : cut          ? AlertWorkStoryItem::STREAK_CUT
                                       : AlertWorkStoryItem::STREAK_LAST;
    return std::make_shared<utils::WorkStoryOper>(type, streak);
  }
  // Without a streak story, a last step with a reduced rate shows the job's "lost_plot".
  if (last && cut)
    return std::make_shared<utils::WorkStoryOper>(AlertWorkStoryItem::LOST, jobCell("lost_plot"));
  return nullptr;
}

// ===== The sequence's end =================================================================

void AlertWorkingItem::run(int interval) {
  auto steps = queue();
  if (!steps) {
    pump(false);
    return;
  }
  // The end is noticed on the call after the one that reached it, so the last step has fully
  // returned before the queue is disposed.
  if (steps->step() != vorn::utils::opers::Oper::END) {
    steps->run(interval);
    return;
  }
  // The queue is taken out before toEnd(), so whatever that opens or shows finds no sequence in
  // progress.
  setQueue(nullptr);
  steps->dispose();
  flights_ = {};
  pump(false);
  toEnd();
}

void AlertWorkingItem::endQueue() {
  // The local pointer keeps the queue alive after the member is cleared. Unlike run(), this does
  // not go on to toEnd(): no page change and no buttons, as the new reply brings a sequence of its
  // own.
  auto steps = queue();
  setQueue(nullptr);
  flights_.cut();
  flights_ = {};
  if (steps) steps->dispose();
  pump(false);
}

void AlertWorkingItem::toEnd() {
  const auto& job = role()->job();
  // The contest goes on to its playing page, other jobs to the result.
  if (lastStep()) {
    // The result reads the reward that is kept.
    Navigator::flow(contestJob() ? Navigator::GAME_WORK_PLAYING : Navigator::GAME_WORK_RESULT);
    return;
  }
  // Emptied once the step has been shown, so the next reply does not add this reward a second
  // time.
  job->reward()->initialize();
  // The contest's reward is no step's: cleared too, or the next step would book it again.
  job->contest()->reward()->initialize();
  setButton();
}

void AlertWorkingItem::setButton() {
  // A retry is offered after a lost step, and not again after a retry.
  bool offerRetry = !role()->job()->wined() && !retry_;
  continue_->setVisible(true);
  if (offerRetry) {
    continue_->setX((WIDTH / 2 - BUTTON_WIDTH) / 2);
    angel_->setVisible(true);
  } else {
    continue_->setX((WIDTH - BUTTON_WIDTH) / 2);
    angel_->setVisible(false);
  }
}

// ===== Buttons ============================================================================

void AlertWorkingItem::onClickContinue() {
  // Clicks during a sequence are dropped, so no step is requested while one is still on show.
  if (presenting()) return;
  if (divertToContest()) {
    Common::onContest();
    return;
  }
  const auto& job = role()->job();
  // Nothing is changed here: the step is booked when its reply reaches readDatas().
  Command::send(Command::WORK_KEY,
                {{"pos", job->pos()}, {"gfId", job->gfId()}, {"jId", job->id()}});
}

void AlertWorkingItem::onClickAngel() {
  if (presenting()) return;
  if (divertToContest()) {
    Common::onContest();
    return;
  }
  const auto& job = role()->job();
  std::string changeResult = jobCell("change_result");
  std::int32_t limit = retryLimit(changeResult);
  std::string tip = Common::getConfigValue("ui", "TIP", "value");
  // With a limit of 3, the question opens after 0, 1 or 2 retries; at 3 a notice appears instead.
  if (job->resetCount() < limit) {
    auto dialog = AlertWorkTip::show(
        Common::getConfigValue("ui", "CHANGE_WIN", "value"), platform::Value(job), tip, 3,
        platform::makeListener([](platform::Event& e) {
          // The handler holds no pointer to this popup and reads the job when the dialog closes,
          // so it works even if the popup has gone by then. Closing with any detail but 1 sends
          // nothing.
          auto* close = dynamic_cast<vorn::events::CloseEvent*>(&e);
          if (!close || close->detail != 1) return;
          Command::send(Command::CHANGE_FAIL_JOB_KEY, {{"gfId", role()->job()->gfId()}});
        }));
    Navigator::pop(dialog, true, vorn::ui::AlignMode::CENTER);
    return;
  }
  Navigator::pop(AlertTip::show(Common::getConfigValue("ui", "UNCHANGE_COUNT", "value"), tip, 2),
                 true, vorn::ui::AlignMode::CENTER);
}

void AlertWorkingItem::onClickClose() {
  // The popup cannot be left in the middle of a sequence, as toEnd() still has to clear the
  // rewards or move on.
  if (presenting()) return;
  Navigator::flow(Navigator::CMD_BACK);
  if (auto main = ui::MainUI::ui()) main->restScene();
}

void AlertWorkingItem::dispose() {
  // A second call does nothing.
  if (disposeed()) return;
  // Keeps the popup alive to the end of this method, even if the base class lets go of the last
  // other reference.
  auto hold = self();
  flights_.cut();
  flights_ = {};
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
