#include "cc/vyx/velisse/item/jobs/WorkItem.h"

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

std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

const std::vector<std::string> SIGNS{"+", "-", "/", "x", "%", "(", ")", "万"};

bool isOk(platform::Event& event) {
  auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
  return close && close->detail == vorn::events::CloseEvent::ENTER;
}

}  // namespace

WorkItem::WorkItem(int index, std::int32_t id, data::JobDataPtr data, bool refreshed)
    : index_(index), id_(id), data_(std::move(data)), refreshed_(refreshed) {
  setSize(WIDTH, BASE_HEIGHT + BOTTOM_MARGIN);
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
  title_->setX((WIDTH - title_->width()) / 2);
  title_->setY(TITLE_Y);
  addChild(title_);
  if (intCell(id_, "star") > 0) {
    star_ = PictureUtil::image("ui/item/star_1.png", false, title_->x() - STAR_GAP, STAR_Y);
    addChild(star_);
  }

  addNote(cell(id_, "remark"));
  addNeeds();
  addRewards();
  double bottom =
      rows_.empty() ? BASE_HEIGHT : FIRST_ROW_Y + ROW_HEIGHT * static_cast<double>(rows_.size());
  setHeight(bottom + BOTTOM_MARGIN);
  background_->setHeight(bottom + BOTTOM_MARGIN);
  // Under everything: a tap anywhere on the card is the card's.
  addChildAt(touchArea(WIDTH, bottom + BOTTOM_MARGIN), 0);

  if (refreshed_) addRefresh();
  addEventListener(platform::MouseEvent::CLICK,
                   guardedListener([this](platform::Event&) { take(); }));
  applyInput();
}

ItemPtr WorkItem::addRow(RowKind kind, std::int32_t type, const std::string& picture) {
  auto view = std::make_shared<Item>();
  view->setX(std::floor(ROW_X));
  view->setY(FIRST_ROW_Y + ROW_HEIGHT * static_cast<double>(rows_.size()));
  view->setSize(ROW_WIDTH, ROW_HEIGHT);
  view->addChild(PictureUtil::image(picture));
  addChild(view);
  rows_.push_back(Row{kind, type, view, nullptr, nullptr});
  return view;
}

void WorkItem::addNote(const std::string& remark) {
  if (silent(remark)) return;
  auto view = addRow(RowKind::NOTE, 0, "ui/item/item_box_19.png");
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(NOTE_SIZE);
  text->setBold(true);
  text->setColor(TEXT_COLOR);
  text->setBColor(OUTLINE);
  text->setText(replaceFirst(uiText("WORK_TYPE"), "{s}", remark));
  text->setX(CHIP_X);
  text->setY(CHIP_Y);
  view->addChild(text);
  rows_.back().chip = text;
}

void WorkItem::addNeeds() {
  auto row = Common::getConfigObject("sys_job", std::to_string(id_));
  // Costs and requirements are shown only for a job that has any.
  auto need = Common::getNeedData(row);
  if (!need) return;
  auto girl = role()->girls()->getGirlIndex(0);
  for (std::int32_t type = 1; type <= 7; ++type) {
    auto ability = need->abilitys()->getAbilityData(type);
    if (!ability || ability->value() <= 0) continue;
    auto view = addRow(RowKind::ABILITY, type, "ui/item/item_box_20.png");
    auto chip = std::make_shared<IconNeedItem>();
    chip->setType(Common::getAbilityTextPicPath(type).value_or(""));
    chip->setValue(ability->value());
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    auto own = girl ? girl->ability()->getAbilityData(type) : nullptr;
    std::int32_t level = own ? own->value() : 0;
    auto shown =
        std::make_shared<NumberItem>(level >= ability->value() ? "num2" : "num3", 20, 25, SIGNS);
    shown->setValue("(" + std::to_string(level) + ")");
    shown->setX(GIRL_LEVEL_X);
    shown->setY(GIRL_LEVEL_Y);
    view->addChild(shown);
    rows_.back().chip = chip;
    rows_.back().girlLevel = shown;
  }
  auto energy = need->aps()->getAp(1);
  if (energy && energy->value() > 0) {
    auto view = addRow(RowKind::ENERGY, 0, "ui/item/item_box_21.png");
    auto chip = std::make_shared<IconStateItem>();
    chip->setIcon("ui/icon/ap_1.png");
    chip->setType("ui/{lang}item/ap_t.png");
    // Points and steps side by side, not their product.
    chip->setValue(std::to_string(energy->value()) + "x" +
                   std::to_string(intCell(id_, "need_steps")));
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    rows_.back().chip = chip;
  }
  std::int32_t seconds = intCell(id_, "effect_time");
  if (seconds > 0) {
    auto view = addRow(RowKind::TIME, 0, "ui/item/item_box_21.png");
    auto chip = std::make_shared<IconStateItem>();
    chip->setIcon("ui/icon/t_1.png");
    chip->setType("ui/{lang}item/time_t.png");
    chip->setValue(std::to_string(seconds / SECONDS_PER_HOUR));
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    view->addChild(PictureUtil::image("ui/{lang}item/ht.png", false,
                                      CHIP_X + chip->width() + HOURS_GAP, GIRL_LEVEL_Y));
    rows_.back().chip = chip;
  }
}

void WorkItem::addRewards() {
  auto row = Common::getConfigObject("sys_job", std::to_string(id_));
  auto reward = Common::getRewardData(row, Common::CURRENCY_FLAG | Common::EXP_FLAG);
  if (!reward) return;
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto currency = reward->currencys()->getCurrency(type);
    if (!currency || currency->value() <= 0) continue;
    auto view = addRow(RowKind::CURRENCY, type, "ui/item/item_box_22.png");
    auto chip = std::make_shared<IconStateItem>();
    chip->setIcon("ui/icon/c_" + std::to_string(type) + ".png");
    chip->setType("ui/{lang}item/reward_t.png");
    chip->setValue(std::to_string(currency->value()));
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    rows_.back().chip = chip;
  }
  for (const auto& exp : reward->exps()->list()) {
    if (!exp) continue;
    auto view = addRow(RowKind::EXP, exp->type(), "ui/item/item_box_22.png");
    auto chip = std::make_shared<IconStateItem>("num1");
    chip->setIcon(Common::getAbilityTextPicPath(exp->type()).value_or(""));
    chip->setType("ui/item/exp_t.png");
    chip->setValue(vorn::utils::getNumberToString(exp->addExp(), 1));
    chip->setX(CHIP_X);
    chip->setY(CHIP_Y);
    view->addChild(chip);
    rows_.back().chip = chip;
  }
}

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

std::shared_ptr<platform::Shape> WorkItem::touchArea(double w, double h) {
  auto area = std::make_shared<platform::Shape>();
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, w, h);
  area->graphics().endFill();
  return area;
}

void WorkItem::setInput(bool value) {
  input_ = value;
  if (stage()) applyInput();
}

void WorkItem::applyInput() {
  setMouseEnabled(input_);
  // Only the board's cards let a touch reach a part of their own: the refresh area.
  setMouseChildren(input_ && refreshed_);
}

void WorkItem::askRefresh() {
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
  auto girl = role()->girls()->getGirlIndex(0);
  if (!girl) return;
  const auto& job = role()->job();
  if (job->state() == 0) {
    // A job under way goes on with this card, no questions asked and no story made pending.
    Command::send(Command::WORK_KEY, {{"pos", index_}, {"gfId", girl->id()}, {"jId", id_}});
    return;
  }
  job->setPos(index_);
  job->setId(id_);
  job->setGfId(girl->id());
  job->story()->setOid(cell(id_, "start_plot"));
  job->story()->setType(START_STORY);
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
