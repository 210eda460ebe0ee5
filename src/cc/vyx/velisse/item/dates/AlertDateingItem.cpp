/*
 * Runs the popup of a date under way, from its countdown through the claim to the playback of the
 * reward. init() builds the window and shows either the countdown or the Finish button; claim()
 * only sends the command, and the reply comes back through readDatas() to rewarded(). That method
 * books the reward first, then lays out the rows while the add methods append their animation
 * steps to rewardSteps_ and eventSteps_. startPresentation() joins both lists into one queue,
 * which run() advances until endPresentation() drops it. A non-null reply_ marks the reward as
 * taken in, and a queue that exists blocks close().
 */
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"

#include <cmath>
#include <cstdlib>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "cc/vyx/velisse/utils/EventStoryOper.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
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

using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::GroupOper;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::SoundOper;
using vorn::utils::opers::TweenOper;
using vorn::utils::opers::effect::ZoomEffect;

constexpr double PANEL_X = 35;
constexpr double PANEL_Y = 62;
constexpr double PANEL_W = 480;
constexpr double PANEL_H = 320;
constexpr double LINE_X = 60;
constexpr double LINE_ABOVE_PANEL = 6;
constexpr double LINE_ABOVE_BOTTOM = 13;
constexpr double PICTURE_X = 40;
constexpr double PICTURE_Y = 63.5;
constexpr double PICTURE_SCALE = 0.85;
constexpr double WINDOW_W = 470;
constexpr double WINDOW_H = 317;
constexpr double WINDOW_CORNER = 30;
constexpr double COUNTDOWN_W = 290;
constexpr double COUNTDOWN_Y = 395;
constexpr double FINISH_W = 160;
constexpr double FINISH_Y = 390;
constexpr double CLOSE_SIDE = 56;
constexpr double ROW_X = PANEL_X;
constexpr double BAR_H = 44;
// Centres the bar in its row: (50 - 44) / 2 leaves 3 above and below.
constexpr double BAR_Y = (AlertDateingItem::ROW_HEIGHT - BAR_H) / 2;
const platform::Rectangle BAR_CENTRE{10, 10, 180, 100};
constexpr double CHIP_X = ROW_X + 20;
constexpr double CHIP_Y = 2;
constexpr double EXP_BAR_GAP = 20;
constexpr double EXP_BAR_Y = 8;
constexpr std::uint32_t EXP_BAR_COLOR = 0xFD674F;
constexpr double SEPARATOR_BELOW = 4;
constexpr double SEPARATOR_ROOM = 14;
constexpr double STRIP_X = 15;
constexpr double STRIP_BELOW = 17;
constexpr double STRIP_W = 520;
constexpr double STRIP_H = 140;
// Measured from the same cursor as the strip, which ends at 17 + 140 = 157, so the line falls 21
// below the goods. GOODS_ROOM then leaves 10 more under the line.
constexpr double SECOND_LINE_BELOW = 178;
constexpr double GOODS_ROOM = 188;
constexpr double CELL_SCALE = 0.85;
constexpr double CELL_X = 10;
constexpr double CELL_STEP = 170;
// Cells start at 10, 180, 350 and 520, and the strip is 520 wide, so a fourth cell begins just
// outside the visible part.
constexpr std::size_t BAR_KEPT_FROM = 4;
constexpr double LAST_ROOM = 3;
constexpr int FADE_MS = 200;
constexpr int HOLD_MS = 300;
constexpr int ZOOM_MS = 100;
constexpr double ZOOM = 1.2;
constexpr int ABILITY_FADE_MS = 300;
constexpr int EXP_HOLD_MS = 300;
constexpr int CELL_FADE_MS = 300;
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
const platform::Rectangle PANEL_CENTRE{10, 10, 482, 39};
constexpr std::int32_t STORY_TYPE = 1;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

platform::TweenVars to(const char* name, double value) {
  platform::TweenVars out;
  out.properties = {{name, value}};
  return out;
}

std::string sound(const char* name) {
  return Common::getPath(std::string(Common::medias) + name + ".mp3", 5);
}

// The key itself is the value the role's observers receive. Without a role the step passes
// quietly.
void notifyRole(const char* key) {
  if (const auto& r = role()) r->notifyObservers(platform::Value(key));
}

// A bar sweep; one of no length still ends at once.
void barTo(std::vector<OperPtr>& steps, const ExpBarItemPtr& bar, int target, int ms) {
  // The sound is queued ahead of the movement in both cases, even when the bar is set without a
  // tween.
  steps.push_back(std::make_shared<SoundOper>(sound("gundong")));
  if (ms > 0)
    steps.push_back(std::make_shared<TweenOper>(bar, ms, to("percent", target)));
  else
    steps.push_back(std::make_shared<FunctionOper>([bar, target] { bar->setPercent(target); }));
}

// An empty cell and "0" both stand for an event without a story; addEvents() still queues its
// news.
bool noStory(const std::string& cell) {
  return cell.empty() || cell == "0";
}

}  // namespace

AlertDateingItem::AlertDateingItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// The rate is cut to whole hundreds before it divides, so 250 halves an amount just as 200 does:
// 500 gives 250 for either. Rates from 0 to 199 leave the amount as it is.
std::int32_t AlertDateingItem::baseAmount(std::int32_t amount, std::int32_t rate) {
  // A rate under 100 would divide by nothing.
  std::int64_t divisor = std::max<std::int64_t>(1, rate / 100);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(amount) / divisor);
}

// From 30 to 100 takes 500 * 70 / 100 = 350 ms, and the direction does not matter. Equal ends give
// 0, which barTo() turns into a plain set. The subtraction is done in long long so that it cannot
// overflow int.
int AlertDateingItem::sweepMs(int from, int to) {
  return static_cast<int>(500LL * std::llabs(static_cast<long long>(to) - from) / 100);
}

// Needs a role with a date, since both are read here without a test. Children are added from back
// to front, which is why the frame comes first and the close button last.
void AlertDateingItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath("ui/item/item_back.png")),
                                        FRAME_CENTRE);
  frame_->setWidth(WIDTH);
  // The frame starts TOP_BAND down and ends at the popup's bottom edge: 32 + 518 = 550. rewarded()
  // keeps this relation when it changes the height.
  frame_->setHeight(HEIGHT - TOP_BAND);
  frame_->setY(TOP_BAND);
  addChild(frame_);

  auto panel = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_26.png")), PANEL_CENTRE);
  panel->setX(PANEL_X);
  panel->setY(PANEL_Y);
  panel->setWidth(PANEL_W);
  panel->setHeight(PANEL_H);
  addChild(panel);
  addChild(PictureUtil::image("ui/item/item_line.png", false, LINE_X, PANEL_Y - LINE_ABOVE_PANEL));
  bottomLine_ =
      PictureUtil::image("ui/item/item_line.png", false, LINE_X, HEIGHT - LINE_ABOVE_BOTTOM);
  addChild(bottomLine_);

  // The picture is found through the date's id, which rewarded() later sets to 0, so it has to be
  // looked up while the date still runs.
  const auto& date = role()->date();
  std::string action = Common::getConfigValue("sys_date", std::to_string(date->id()), "action_id");
  std::string path = Common::getCellPath("ui/cg/", action, ".png");
  // Without a path no picture is made and picture_ stays null.
  if (!path.empty()) {
    // The window is the picture's mask and sits at the same point, so the scaled picture is
    // cropped to 470 by 317. It is added to the popup along with the picture.
    auto window = PictureUtil::window(PICTURE_X, PICTURE_Y, WINDOW_W, WINDOW_H, WINDOW_CORNER);
    addChild(window);
    picture_ = std::make_shared<Image>(utils::AssetFile(Common::getPath(path)));
    picture_->setX(PICTURE_X);
    picture_->setY(PICTURE_Y);
    picture_->setScaleX(PICTURE_SCALE);
    picture_->setScaleY(PICTURE_SCALE);
    picture_->setMask(window);
    addChild(picture_);
  }

  countdown_ = std::make_shared<TimeItem2>();
  countdown_->setX((WIDTH - COUNTDOWN_W) / 2);
  countdown_->setY(COUNTDOWN_Y);
  countdown_->setTimer(date->rewardTime());
  // The countdown's end is what swaps in the Finish button while the popup is open.
  countdown_->addEventListener("time_complete",
                               guardedListener([this](platform::Event&) { showCountdown(); }));
  addChild(countdown_);

  // Stays empty until rewarded() fills it. It is added before the strip and the buttons, so its
  // rows lie beneath them.
  rows_ = std::make_shared<Item>();
  addChild(rows_);

  strip_ = std::make_shared<SlipItem>(SlipItem::DIRECTION_HORIZONTAL,
                                      platform::Rectangle{0, 0, STRIP_W, STRIP_H});
  strip_->setX(STRIP_X);
  // Hidden until addGoods() has something to put in it.
  strip_->setVisible(false);
  addChild(strip_);

  finish_ = std::make_shared<Button>(PictureUtil::image("ui/{lang}button/finished_t.png"));
  finish_->setX((WIDTH - FINISH_W) / 2);
  finish_->setY(FINISH_Y);
  finish_->setVisible(false);
  finish_->addEventListener(platform::MouseEvent::CLICK,
                            guardedListener([this](platform::Event&) { claim(); }));
  addChild(finish_);

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_SIDE - 4);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { close(); }));
  addChild(close_);

  // Has to follow the creation of both countdown_ and finish_, as it sets the visibility of each.
  // A date that ran out before the popup opened shows Finish at once, with no event needed.
  showCountdown();
}

// Asks the timer itself instead of relying on the event that called it, so it can be called at any
// moment before the reward and leaves exactly one of the two visible.
void AlertDateingItem::showCountdown() {
  // Once the reward has come, neither shows again.
  if (!reply_.is_null()) return;
  const auto& timer = role()->date()->rewardTime();
  bool finished = timer->isFinish();
  finish_->setVisible(finished);
  countdown_->setVisible(!finished);
  if (!finished) timer->notify();
}

// Changes nothing in the popup: Finish stays visible until the reply arrives, so further taps can
// send the command again. rewarded() copes with the extra replies.
void AlertDateingItem::claim() {
  Command::send(Command::REWARD_DATE_KEY);
}

void AlertDateingItem::close() {
  // The test is whether a queue exists, so the button acts again only after the run() call that
  // finds the queue at its end and drops it.
  if (presenting()) return;
  Navigator::flow(Navigator::CMD_BACK);
}

void AlertDateingItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::REWARD_DATE_KEY) return;
  rewarded(data.toJson());
}

void AlertDateingItem::rewarded(const data::Json& reply) {
  // A second reply (a claim tapped twice) finds the date over and books nothing more.
  if (!reply_.is_null()) return;
  finish_->setVisible(false);
  countdown_->setVisible(false);
  const auto& r = role();
  data::RewardData booked;
  const data::Json* reward = data::Reply::find(reply, "reward");
  // If the reply has no "reward" object, booked stays as constructed and the calls below are made
  // with that.
  if (reward && reward->is_object()) booked.parse(*reward);
  r->bag()->addCurrency(*booked.currencys());
  r->bag()->addPropList(*booked.props());
  r->date()->setId(0);
  // Anything but an object is stored as an empty object, so reply_ is no longer null in either
  // case and the guard at the top holds from here on.
  reply_ = reply.is_object() ? reply : data::Json::object();

  // The presentation reads its own copy, apart from what was booked.
  shown_ = std::make_shared<data::RewardData>();
  if (reward && reward->is_object()) shown_->parse(*reward);
  const data::RewardData& shown = *shown_;
  const data::Json* rate = data::Reply::find(reply_, "reward_rate");
  // A missing rate counts as 0, for which baseAmount() returns the whole amount.
  std::int32_t r100 = rate ? data::Reply::toInt(*rate) : 0;
  rewardSteps_.clear();
  eventSteps_.clear();
  // Each add method takes the y where it may start and returns the y below what it placed, or the
  // same y if it placed nothing. The order of the calls is therefore both the order on screen and
  // the order of playing.
  double cursor = ROWS_Y;
  cursor = addCurrencies(shown, r100, cursor);
  cursor = addAbility(shown, cursor);
  rows_->addChild(
      PictureUtil::image("ui/item/item_line.png", false, LINE_X, cursor + SEPARATOR_BELOW));
  cursor += SEPARATOR_ROOM;
  cursor = addGoods(shown, cursor);
  cursor += LAST_ROOM;
  // Two currencies, an ability and goods give 400 + 100 + 50 + 14 + 188 + 3 = 755, and a frame of
  // 723. The frame, bottom line and y below all follow from this one value.
  setHeight(cursor);
  frame_->setHeight(cursor - TOP_BAND);
  bottomLine_->setY(cursor - LINE_ABOVE_BOTTOM);
  // Taller than it opened: it stays centred, so its bottom rows stay on the stage.
  setY(std::trunc((PictureUtil::stageHeight() - cursor) / 2));
  addEvents();
  startPresentation();
}

// Call it before adding the row's chip, so that the bar lies behind. It is visible as soon as the
// layout is done, while the chips wait at alpha 0 for their steps.
void AlertDateingItem::rowBar(double cursor) {
  auto bar = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_27.png")), BAR_CENTRE);
  bar->setWidth(PANEL_W);
  bar->setHeight(BAR_H);
  bar->setX(ROW_X);
  bar->setY(cursor + BAR_Y);
  rows_->addChild(bar);
}

// Adds a row for each currency type from 1 to 5 that has a positive amount; the others take no
// room and leave no gap. The chip first shows the base and the rate, then the full amount: 600 at
// rate 200 reads "300 x200%" and becomes "600".
double AlertDateingItem::addCurrencies(const data::RewardData& reward, std::int32_t rate,
                                       double cursor) {
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto currency = reward.currencys()->getCurrency(type);
    if (!currency || currency->value() <= 0) continue;
    rowBar(cursor);
    auto chip = std::make_shared<IconStateItem>();
    chip->setIcon("ui/icon/c_" + std::to_string(type) + ".png");
    chip->setData(platform::Value(std::static_pointer_cast<platform::Object>(currency)));
    chip->setValue(std::to_string(baseAmount(currency->value(), rate)) + " x" +
                   std::to_string(rate) + "%");
    chip->setX(CHIP_X);
    chip->setY(cursor + CHIP_Y);
    chip->setAlpha(0);
    rows_->addChild(chip);
    currencyRows_.push_back({type, chip});

    // The zooms keep the point up and left of the chip by half its size in place.
    platform::Point centre{chip->x() - chip->width() / 2, chip->y() - chip->height() / 2};
    std::string amount = std::to_string(currency->value());
    rewardSteps_.push_back(std::make_shared<SoundOper>(sound("gundong")));
    rewardSteps_.push_back(std::make_shared<TweenOper>(chip, FADE_MS, to("alpha", 1)));
    rewardSteps_.push_back(std::make_shared<DelayOper>(HOLD_MS));
    // The text is swapped between the two zooms, while the chip is at its largest, and the second
    // zoom brings it back to scale 1.
    rewardSteps_.push_back(std::make_shared<ZoomEffect>(chip, centre, ZOOM, ZOOM_MS));
    rewardSteps_.push_back(
        std::make_shared<FunctionOper>([chip, amount] { chip->setValue(amount); }));
    rewardSteps_.push_back(std::make_shared<ZoomEffect>(chip, centre, 1, ZOOM_MS));
    // Types 1 and 2 also tell the role's observers, once the chip shows its final amount. The bag
    // itself was credited before the presentation began.
    if (type == 1 || type == 2) {
      const char* key = type == 1 ? "tween_cash" : "tween_gold";
      // Capturing the bare pointer works because key points to a string literal, which outlives
      // the step.
      rewardSteps_.push_back(std::make_shared<FunctionOper>([key] { notifyRole(key); }));
    }
    cursor += ROW_HEIGHT;
  }
  return cursor;
}

// Shows the first record only, and adds no row when there is no record, no current girl, a type
// outside 1 to 7 or no such ability.
double AlertDateingItem::addAbility(const data::RewardData& reward, double cursor) {
  const auto& records = reward.exps()->list();
  if (records.empty() || !records.front()) return cursor;
  const auto& r = role();
  auto girl = r->girls() && r->job() ? r->girls()->getGirl(r->job()->gfId()) : nullptr;
  const auto& first = records.front();
  if (!girl || first->type() < 1 || first->type() > 7) return cursor;
  auto ability = girl->ability()->getAbilityData(first->type());
  if (!ability) return cursor;

  // What the steps show is fixed now, before the record is copied in.
  const int base = ability->ovalue();
  // The number of levels to play comes from value(), although the number shown starts at ovalue().
  // It is negative for a loss and 0 when no level is crossed.
  const int levels = first->value() - ability->value();
  const int from = ability->percent();
  const int target = first->percent();

  rowBar(cursor);
  abilityChip_ = std::make_shared<IconStateItem>();
  if (auto path = Common::getAbilityTextPicPath(first->type())) abilityChip_->setType(*path);
  abilityChip_->setValue(std::to_string(base));
  abilityChip_->setX(CHIP_X);
  abilityChip_->setY(cursor + CHIP_Y);
  abilityChip_->setAlpha(0);
  rows_->addChild(abilityChip_);
  abilityBar_ = std::make_shared<ExpBarItem>(EXP_BAR_COLOR);
  // The bar's place depends on the chip's width, so the chip gets its picture and value first.
  abilityBar_->setX(abilityChip_->x() + abilityChip_->width() + EXP_BAR_GAP);
  abilityBar_->setY(cursor + EXP_BAR_Y);
  abilityBar_->setPercent(from);
  abilityBar_->setAlpha(0);
  rows_->addChild(abilityBar_);

  // Local copies let the steps capture the items themselves rather than this popup.
  auto chip = abilityChip_;
  auto bar = abilityBar_;
  rewardSteps_.push_back(std::make_shared<GroupOper>(
      std::vector<OperPtr>{std::make_shared<TweenOper>(chip, ABILITY_FADE_MS, to("alpha", 1)),
                           std::make_shared<TweenOper>(bar, ABILITY_FADE_MS, to("alpha", 1))}));
  // A negative figure is shown too; only 0 is left out. The label appears for 300 ms and then
  // removes itself from the rows.
  if (first->addExp() != 0) {
    auto gain = std::make_shared<ExpItem>();
    gain->setValue("Exp" + vorn::utils::getNumberToString(first->addExp(), 1));
    gain->setX(bar->x() + 100);
    gain->setY(cursor);
    gain->setVisible(false);
    rows_->addChild(gain);
    rewardSteps_.push_back(std::make_shared<FunctionOper>([gain] { gain->setVisible(true); }));
    rewardSteps_.push_back(std::make_shared<DelayOper>(EXP_HOLD_MS));
    rewardSteps_.push_back(std::make_shared<FunctionOper>([gain] { gain->remove(); }));
  }
  int p = from;
  // One sweep for each level crossed, then a jump to the opposite end and the new number. With
  // base 3, two levels up and a bar at 40, it sweeps 40 to 100 in 300 ms and shows 4 at 0, then
  // sweeps 0 to 100 in 500 ms and shows 5 at 0. One level down sweeps 40 to 0 in 200 ms and shows
  // 2 at 100.
  for (int i = 1; i <= std::abs(levels); ++i) {
    bool up = levels > 0;
    int end = up ? 100 : 0;
    barTo(rewardSteps_, bar, end, sweepMs(p, end));
    int level = up ? base + i : base - i;
    rewardSteps_.push_back(std::make_shared<FunctionOper>([bar, chip, up, level] {
      bar->setPercent(up ? 0 : 100);
      chip->setValue(std::to_string(level));
    }));
    p = up ? 0 : 100;
  }
  // Every entry goes into the girl, so she keeps step with the server; only the first shows.
  std::vector<data::ExpDataPtr> copies(records.begin(), records.end());
  rewardSteps_.push_back(std::make_shared<FunctionOper>([girl, copies] {
    for (const auto& record : copies) {
      // Tested again for each record, because only the first one was checked above.
      if (!record || record->type() < 1 || record->type() > 7) continue;
      if (auto a = girl->ability()->getAbilityData(record->type())) record->copy(*a);
    }
  }));
  if (target > 0) barTo(rewardSteps_, bar, target, sweepMs(0, target));
  return cursor + ROW_HEIGHT;
}

// Without goods the strip stays hidden and no room is used. Otherwise the cells go into the strip
// side by side and fade in one after another.
double AlertDateingItem::addGoods(const data::RewardData& reward, double cursor) {
  const auto& props = reward.props()->list();
  if (props.empty()) return cursor;
  strip_->setY(cursor + STRIP_BELOW);
  strip_->setVisible(true);
  rows_->addChild(
      PictureUtil::image("ui/item/item_line.png", false, LINE_X, cursor + SECOND_LINE_BELOW));
  std::size_t i = 0;
  for (const auto& prop : props) {
    if (!prop) continue;
    // Equipment gets its own kind of cell, handled from here on as a PropItem like the rest.
    PropItemPtr cell = prop->type() == data::PropData::EQUIP ? std::make_shared<EquipExpItem>()
                                                             : std::make_shared<PropItem>();
    cell->setScaleX(CELL_SCALE);
    cell->setScaleY(CELL_SCALE);
    // The index moves on only when a cell is made, so a null entry leaves no hole in the strip.
    cell->setX(CELL_X + CELL_STEP * static_cast<double>(i++));
    cell->setProp(prop);
    cell->setAlpha(0);
    strip_->addChild(cell);
    goodsCells_.push_back(cell);
    rewardSteps_.push_back(std::make_shared<SoundOper>(sound("jinbi")));
    rewardSteps_.push_back(std::make_shared<TweenOper>(cell, CELL_FADE_MS, to("alpha", 1)));
  }
  // Goods are the last part of the reward, so this becomes the final reward step, run after the
  // last cell has faded in.
  if (goodsCells_.size() >= BAR_KEPT_FROM) {
    auto strip = strip_;
    rewardSteps_.push_back(
        std::make_shared<FunctionOper>([strip] { strip->setAutoBarEnable(false); }));
  }
  return cursor + GOODS_ROOM;
}

// Reads reply_, so it must run after rewarded() has stored it. Each event that is an object adds a
// news step, with its story directly before it if it has one; entries of other kinds are skipped.
void AlertDateingItem::addEvents() {
  const data::Json* events = data::Reply::find(reply_, "event_list");
  if (!events || !events->is_array()) return;
  for (const auto& entry : *events) {
    if (!entry.is_object()) continue;
    const data::Json* id = data::Reply::find(entry, "id");
    // An entry without an id looks up its story under an empty key, and its news step is added all
    // the same.
    std::string eventId = id ? std::to_string(data::Reply::toInt(*id)) : "";
    std::string story = Common::getConfigValue("sys_event", eventId, "action_id");
    if (!noStory(story))
      eventSteps_.push_back(std::make_shared<utils::EventStoryOper>(STORY_TYPE, story));
    eventSteps_.push_back(std::make_shared<utils::NewsOper>(
        platform::Value(std::make_shared<platform::JsonObject>(entry))));
  }
}

// Wraps each list in a queue of its own and puts both in an outer one, so the first story or news
// waits for the whole reward. The member lists are passed without a move and stay readable through
// rewardSteps() and eventSteps().
void AlertDateingItem::startPresentation() {
  std::vector<OperPtr> parts;
  if (!rewardSteps_.empty()) parts.push_back(std::make_shared<Queue>(rewardSteps_));
  if (!eventSteps_.empty()) parts.push_back(std::make_shared<Queue>(eventSteps_));
  // With nothing to play no queue is set, so presenting() stays false and the popup can be closed
  // straight away.
  if (parts.empty()) return;
  auto queue = std::make_shared<Queue>(std::move(parts));
  // Set before execute(), so presenting() is already true when the first step starts.
  setQueue(queue);
  queue->execute();
  pump(true);
}

void AlertDateingItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  // The end is checked before stepping, so it is noticed on the call after the one that finished
  // the last step. The return matters: endPresentation() has dropped the queue, and there is
  // nothing left to run.
  if (queue->step() == Oper::END) {
    endPresentation();
    return;
  }
  queue->run(interval);
}

void AlertDateingItem::endPresentation() {
  // Disposed while the popup still holds it; only then is the pointer cleared, which lets close()
  // work again.
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
}

void AlertDateingItem::dispose() {
  if (disposeed()) return;
  // Holding a pointer to itself keeps the popup alive to the end of this method, even if the
  // teardown drops the last other owner.
  auto hold = self();
  // Turned off before the base class takes the popup apart, also when the presentation was still
  // playing.
  pump(false);
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
