/*
 * Builds the card of one job and starts that job when the card is tapped. The constructor works
 * out the rows from the job's config and the first girl's abilities, which fixes the height; on
 * building, the same plan becomes the row views, so size and content agree. A tap either sends the
 * work command at once or writes the choice into the role's shared job record and asks first, the
 * command then being filled from that record. A card made as refreshed also carries a corner area
 * that asks to refresh its category. Both popups act only when closed with ENTER.
 */
#include "cc/vyx/velisse/item/jobs/WorkItem.h"

#include <map>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/getNumberToString.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* BACKGROUND = "ui/item/item_box.png";
const platform::Rectangle BACKGROUND_CENTRE{40, 40, 269, 377};
constexpr double TITLE_Y = 12;
constexpr double TITLE_SIZE = 28;
constexpr double STAR_GAP = 34;
constexpr double STAR_Y = 15;
constexpr double MAP_X = 14;
constexpr double MAP_Y = 56;
constexpr double ROW_WIDTH = 317;
// May come out as a half pixel: a card 33 wider than the row gives 16.5, which addRow floors to
// 16.
constexpr double ROW_X = (WorkItem::WIDTH - ROW_WIDTH) / 2;
constexpr double CHIP_X = 8;
constexpr double CHIP_Y = 2;
constexpr double NOTE_SIZE = 30;
constexpr double GIRL_LEVEL_X = 210;
constexpr double GIRL_LEVEL_Y = 10;
constexpr double HOURS_GAP = 4;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr std::int32_t SECONDS_PER_HOUR = 3600;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

std::string cell(std::int32_t id, const char* column) {
  return Common::getConfigValue("sys_job", std::to_string(id), column);
}

std::int32_t intCell(std::int32_t id, const char* column) {
  return data::Reply::textToInt(cell(id, column));
}

// A remark that says nothing: the note row is left out.
bool silent(const std::string& remark) {
  return remark.empty() || remark == "0" || remark == "null";
}

// Text without the placeholder comes back unchanged, and a second placeholder stays as it is: "{s}
// job" with "day" gives "day job".
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

const std::vector<std::string> SIGNS{"+", "-", "/", "x", "%", "(", ")", "万"};

// An event of another class makes the cast null and so counts as a refusal, like a close with any
// other detail.
bool isOk(platform::Event& event) {
  auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
  return close && close->detail == vorn::events::CloseEvent::ENTER;
}

}  // namespace

// The plan is made from the parameter, not from id_, so it does not depend on the order in which
// the members are initialised. The girl's levels are read here once; a card already built does not
// follow later changes to them.
WorkItem::WorkItem(int index, std::int32_t id, data::JobDataPtr data, bool refreshed)
    : index_(index), id_(id), data_(std::move(data)), refreshed_(refreshed), plan_(planOf(id)) {
  // Known before the build, so a popup can be sized and placed by its card.
  setSize(WIDTH, heightFor(plan_.size()));
}

void WorkItem::init() {
  Item::init();
  background_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(BACKGROUND)),
                                             BACKGROUND_CENTRE);
  background_->setWidth(WIDTH);
  addChild(background_);

  map_ = std::make_shared<MapItem>();
  map_->setX(MAP_X);
  map_->setY(MAP_Y);
  map_->setIcon(Common::getCellPath("ui/map/", cell(id_, "icon_id"), ".jpg"));
  addChild(map_);

  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TITLE_SIZE);
  title_->setColor(TEXT_COLOR);
  title_->setBColor(OUTLINE);
  title_->setText(cell(id_, "name"));
  // The text has to be set before this, as the label's width follows its text; the star below is
  // placed from the resulting x in turn.
  title_->setX((WIDTH - title_->width()) / 2);
  title_->setY(TITLE_Y);
  addChild(title_);
  if (intCell(id_, "star") > 0) {
    star_ = PictureUtil::image("ui/item/star_1.png", false, title_->x() - STAR_GAP, STAR_Y);
    addChild(star_);
  }

  for (const auto& planned : plan_) addRow(planned);
  // The height set in the constructor from the number of planned rows, so the frame ends one
  // bottom margin below the last row.
  background_->setHeight(height());
  // Under everything: a tap anywhere on the card is the card's.
  addChildAt(touchArea(WIDTH, height()), 0);

  // Added after the map and the rows so that it lies above them and gets the tap first.
  if (refreshed_) addRefresh();
  addEventListener(platform::MouseEvent::CLICK,
                   guardedListener([this](platform::Event&) { take(); }));
  applyInput();
}

// Uses config and the role but no state of the card, which lets the constructor call it during
// initialisation. The order of the entries is the order of the rows from top to bottom: note,
// abilities, energy, time, currencies, experience.
std::vector<WorkItem::Planned> WorkItem::planOf(std::int32_t id) {
  // An entry holds kind, type, shown text, needed amount and the girl's level; the last two are 0
  // except for abilities, where addRow compares them.
  std::vector<Planned> out;
  std::string remark = cell(id, "remark");
  if (!silent(remark))
    out.push_back({RowKind::NOTE, 0, replaceFirst(uiText("WORK_TYPE"), "{s}", remark), 0, 0});
  auto row = Common::getConfigObject("sys_job", std::to_string(id));
  // Costs and requirements are shown only for a job that has any.
  if (auto need = Common::getNeedData(row)) {
    // Without a girl every level counts as 0, so the requirements are still listed, each with
    // "(0)" beside it.
    auto girl = role()->girls()->getGirlIndex(0);
    for (std::int32_t type = 1; type <= 7; ++type) {
      auto ability = need->abilitys()->getAbilityData(type);
      if (!ability || ability->value() <= 0) continue;
      auto own = girl ? girl->ability()->getAbilityData(type) : nullptr;
      out.push_back({RowKind::ABILITY, type, std::to_string(ability->value()), ability->value(),
                     own ? own->value() : 0});
    }
    // With 5 points and a "need_steps" of 3 the row reads "5x3".
    auto energy = need->aps()->getAp(1);
    // Points and steps side by side, not their product.
    if (energy && energy->value() > 0)
      out.push_back(
          {RowKind::ENERGY, 0,
           std::to_string(energy->value()) + "x" + std::to_string(intCell(id, "need_steps")), 0,
           0});
    // Whole hours only, as the division drops the rest: 7200 seconds show as 2 and 5400 as 1.
    std::int32_t seconds = intCell(id, "effect_time");
    if (seconds > 0)
      out.push_back({RowKind::TIME, 0, std::to_string(seconds / SECONDS_PER_HOUR), 0, 0});
  }
  // The flags limit the reward to currencies and experience, the two kinds that have a row here.
  // Currencies of 0 or less are skipped, while an experience entry gets its row whatever its
  // amount.
  if (auto reward = Common::getRewardData(row, Common::CURRENCY_FLAG | Common::EXP_FLAG)) {
    for (std::int32_t type = 1; type <= 5; ++type) {
      auto currency = reward->currencys()->getCurrency(type);
      if (currency && currency->value() > 0)
        out.push_back({RowKind::CURRENCY, type, std::to_string(currency->value()), 0, 0});
    }
    for (const auto& exp : reward->exps()->list())
      if (exp)
        out.push_back(
            {RowKind::EXP, exp->type(), vorn::utils::getNumberToString(exp->addExp(), 1), 0, 0});
  }
  return out;
}

// Must use the same start and step as addRow. With 3 rows the last begins at FIRST_ROW_Y + 2 *
// ROW_HEIGHT and ends at FIRST_ROW_Y + 3 * ROW_HEIGHT, which is the bottom taken here; without
// rows BASE_HEIGHT stands in for it.
double WorkItem::heightFor(std::size_t rows) {
  double bottom = rows == 0 ? BASE_HEIGHT : FIRST_ROW_Y + ROW_HEIGHT * static_cast<double>(rows);
  return bottom + BOTTOM_MARGIN;
}

// The number of rows already stored gives the new row's y, so rows must be added in plan order and
// each one stored at the end, or the next would land on top of it.
void WorkItem::addRow(const Planned& planned) {
  // A new kind needs an entry here as well as a case in the switch: at() throws for a kind that is
  // missing.
  static const std::map<RowKind, const char*> backgrounds{
      {RowKind::NOTE, "ui/item/item_box_19.png"},     {RowKind::ABILITY, "ui/item/item_box_20.png"},
      {RowKind::ENERGY, "ui/item/item_box_21.png"},   {RowKind::TIME, "ui/item/item_box_21.png"},
      {RowKind::CURRENCY, "ui/item/item_box_22.png"}, {RowKind::EXP, "ui/item/item_box_22.png"}};
  auto view = std::make_shared<Item>();
  view->setX(std::floor(ROW_X));
  view->setY(FIRST_ROW_Y + ROW_HEIGHT * static_cast<double>(rows_.size()));
  view->setSize(ROW_WIDTH, ROW_HEIGHT);
  view->addChild(PictureUtil::image(backgrounds.at(planned.kind)));
  addChild(view);
  Row row{planned.kind, planned.type, view, nullptr, nullptr};
  // Puts the chip into the row's view and records it in the row, so each case has to set up only
  // its own content.
  auto place = [&](const platform::DisplayObjectPtr& chip) {
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    row.chip = chip;
  };
  switch (planned.kind) {
    case RowKind::NOTE: {
      auto text = std::make_shared<Text>();
      text->setType(Text::TEXT_LABEL);
      text->setSize(NOTE_SIZE);
      text->setBold(true);
      text->setColor(TEXT_COLOR);
      text->setBColor(OUTLINE);
      text->setText(planned.value);
      place(text);
      break;
    }
    case RowKind::ABILITY: {
      auto chip = std::make_shared<IconNeedItem>();
      chip->setType(Common::getAbilityTextPicPath(planned.type).value_or(""));
      chip->setValue(planned.need);
      place(chip);
      // Reaching the need exactly is enough: for a need of 30, level 30 is drawn with "num2" and
      // level 29 with "num3".
      auto shown = std::make_shared<NumberItem>(planned.level >= planned.need ? "num2" : "num3", 20,
                                                25, SIGNS);
      shown->setValue("(" + std::to_string(planned.level) + ")");
      shown->setX(GIRL_LEVEL_X);
      shown->setY(GIRL_LEVEL_Y);
      view->addChild(shown);
      row.girlLevel = shown;
      break;
    }
    case RowKind::ENERGY:
    case RowKind::TIME:
    case RowKind::CURRENCY: {
      auto chip = std::make_shared<IconStateItem>();
      bool energy = planned.kind == RowKind::ENERGY;
      bool time = planned.kind == RowKind::TIME;
      chip->setIcon(energy ? "ui/icon/ap_1.png"
                    : time ? "ui/icon/t_1.png"
                           : "ui/icon/c_" + std::to_string(planned.type) + ".png");
      chip->setType(energy ? "ui/{lang}item/ap_t.png"
                    : time ? "ui/{lang}item/time_t.png"
                           : "ui/{lang}item/reward_t.png");
      chip->setValue(planned.value);
      place(chip);
      // Comes after the icon, type and value are set, since the hours label is placed from the
      // chip's width. For a time row the value is a bare number and this picture follows it.
      if (time)
        view->addChild(PictureUtil::image("ui/{lang}item/ht.png", false,
                                          CHIP_X + chip->width() + HOURS_GAP, GIRL_LEVEL_Y));
      break;
    }
    case RowKind::EXP: {
      auto chip = std::make_shared<IconStateItem>("num1");
      chip->setIcon(Common::getAbilityTextPicPath(planned.type).value_or(""));
      chip->setType("ui/item/exp_t.png");
      chip->setValue(planned.value);
      place(chip);
      break;
    }
  }
  rows_.push_back(std::move(row));
}

// The picture only shows; the taps go to a separate square of REFRESH_SIDE laid over the same
// corner, so the area to hit does not depend on the picture's size.
void WorkItem::addRefresh() {
  refreshButton_ = PictureUtil::image("ui/item/refresh.png", false, MAP_X, MAP_Y);
  addChild(refreshButton_);
  refreshArea_ = std::make_shared<Item>();
  refreshArea_->setX(MAP_X);
  refreshArea_->setY(MAP_Y);
  refreshArea_->setSize(REFRESH_SIDE, REFRESH_SIDE);
  refreshArea_->addChild(touchArea(REFRESH_SIDE, REFRESH_SIDE));
  refreshArea_->setMouseEnabled(true);
  refreshArea_->addEventListener(platform::MouseEvent::CLICK,
                                 guardedListener([this](platform::Event& event) {
                                   // The card under it must not take the job as well.
                                   event.stopPropagation();
                                   askRefresh();
                                 }));
  addChild(refreshArea_);
}

// A fill of opacity 0 leaves the rectangle unseen but still gives the pointer something to hit,
// also where the card has no picture of its own.
std::shared_ptr<platform::Shape> WorkItem::touchArea(double w, double h) {
  auto area = std::make_shared<platform::Shape>();
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, w, h);
  area->graphics().endFill();
  return area;
}

// Before the card is on the stage the value is only kept; init applies it at the end of the build.
void WorkItem::setInput(bool value) {
  input_ = value;
  if (stage()) applyInput();
}

void WorkItem::applyInput() {
  // With input off both switches go off, so the refresh area, which is enabled in its own right,
  // is closed along with the card.
  setMouseEnabled(input_);
  // Only the board's cards let a touch reach a part of their own: the refresh area.
  setMouseChildren(input_ && refreshed_);
}

void WorkItem::askRefresh() {
  // The type is copied into the listener in place of the card, so the answer can still be sent if
  // the card is gone by then. A card without category data uses type 0.
  std::int32_t type = data_ ? data_->type() : 0;
  auto tip = AlertWorkRefreshTip::show(
      uiText("WORK_REFRESH"), platform::Value(std::static_pointer_cast<platform::Object>(data_)),
      uiText("TIP"), 3, platform::makeListener([type](platform::Event& event) {
        if (isOk(event)) Command::send(Command::REFRESH_JOB_KEY, {{"type", type}});
      }));
  Navigator::pop(tip, true, vorn::ui::AlignMode::CENTER);
}

void WorkItem::take() {
  // Asked at the tap: the contest may open while the card is shown.
  if (Common::contested()) return;
  // The same girl whose levels planOf compared with the needs; with no girl the tap does nothing.
  auto girl = role()->girls()->getGirlIndex(0);
  if (!girl) return;
  const auto& job = role()->job();
  if (job->state() == 0) {
    // A job under way goes on with this card, no questions asked and no story made pending.
    Command::send(Command::WORK_KEY, {{"pos", index_}, {"gfId", girl->id()}, {"jId", id_}});
    return;
  }
  // Has to be written before the popup opens: its listener captures nothing and fills the command
  // from this record. The start story is noted here too, before the player has confirmed.
  job->setPos(index_);
  job->setId(id_);
  job->setGfId(girl->id());
  job->story()->setOid(cell(id_, "start_plot"));
  job->story()->setType(START_STORY);
  // The popup is handed just the job's id, as a small JSON object such as {"id": 12}.
  auto tip = AlertWorkedTip::show(
      uiText("WORK_ENTER"),
      platform::Value(std::make_shared<platform::JsonObject>(nlohmann::json{{"id", id_}})),
      uiText("TIP"), 3, platform::makeListener([](platform::Event& event) {
        if (!isOk(event)) return;
        // The job as the tap left it (a cancelled tip leaves it so too).
        const auto& work = role()->job();
        Command::send(Command::WORK_KEY,
                      {{"pos", work->pos()}, {"gfId", work->gfId()}, {"jId", work->id()}});
      }));
  Navigator::pop(tip, true, vorn::ui::AlignMode::CENTER);
}

}  // namespace cc::vyx::velisse::item
