/*
 * Shows date places as pages of cards, with a detail panel below that is rebuilt for the chosen
 * card. init() builds the fixed parts and requests the list; the reply reaches readDatas(), which
 * makes the cards, then the detail, then fits the frame. The first card made becomes selected_,
 * which the detail and the date button read. The row builders take a cursor, the y where their
 * rows start, and return where the next rows start. A change of selection needs showDetail()
 * before resize(), since the first sets the height that the second reads.
 */
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"

#include <cmath>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/BuyDateAction.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/AlertTip1.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/getNumberToString.h"

namespace cc::vyx::velisse::item {

namespace {

using Row = vorn::data::ArrayListPtr;

constexpr double SLIDER_X = (AlertDateItem::WIDTH - AlertDateItem::PAGE_WIDTH) / 2.0;
constexpr double SLIDER_Y = 98;
constexpr double VIEW_HEIGHT = 325;
constexpr double PANEL_WIDTH = 502;
constexpr double PANEL_X = (AlertDateItem::WIDTH - PANEL_WIDTH) / 2;
constexpr int CURSOR_START = 5;
constexpr int CURSOR_END = 5;
constexpr int DATE_GAP = 5;
constexpr int DATE_ROOM = 60;
constexpr int BOTTOM_ROOM = 50;
constexpr int DOTS_ABOVE_BOTTOM = 30;
constexpr double CARD_X = 6;
constexpr double CARD_STEP_X = 164;
constexpr double CARD_Y = 3;
constexpr double CARD_STEP_Y = 161;
constexpr int COLUMNS = 3;
constexpr double BAR_WIDTH = 480;
// Centres the bars in the panel: (502 - 480) / 2 = 11.
constexpr double BAR_X = (PANEL_WIDTH - BAR_WIDTH) / 2;
constexpr double BAR_HEIGHT = 44;
constexpr double BAR_Y = (AlertDateItem::ROW_HEIGHT - BAR_HEIGHT) / 2;
const platform::Rectangle BAR_CENTRE{10, 10, 297, 24};
constexpr double ROW_TEXT_SIZE = 30;
constexpr double ROW_TEXT_X = 20;
constexpr double CHIP_X = 20;
constexpr double CHIP_Y = 2;
constexpr double CHIP_COLUMN = 240;
constexpr double LEVEL_GAP = 10;
constexpr double LEVEL_Y = 12;
constexpr double SLOT_WIDTH = 158;
constexpr double SLOT_STEP = 163;
// Centres three slots of 158 with gaps of 5: (502 - 326 - 158) / 2 = 9.
constexpr double SLOT_X = (PANEL_WIDTH - SLOT_STEP * 2 - SLOT_WIDTH) / 2;
constexpr double SLOT_TEXT_SIZE = 24;
constexpr double LINE_X = 40;
constexpr double LINE1_Y = 42;
constexpr double LINE2_Y = 68;
constexpr double LINE_SIZE = 20;
constexpr double CLOSE_SIDE = 56;
constexpr double BOOST_WIDTH = 120;
// Under the close button, above the cards.
constexpr double BOOST_Y = 57;
constexpr double DATE_WIDTH = 160;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
const platform::Rectangle PANEL_CENTRE{10, 10, 482, 39};
constexpr std::int32_t REWARD_FLAGS = Common::CURRENCY_FLAG | Common::EXP_FLAG;
const std::vector<std::string> SIGNS{"+", "-", "/", "x", "%", "(", ")"};

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

// Changes only the first match; a text without the placeholder comes back as it was.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

Row placeRow(std::int32_t id) {
  return Common::getConfigObject("sys_date", std::to_string(id));
}

Row eventRow(std::int32_t id) {
  return Common::getConfigObject("sys_event", std::to_string(id));
}

// A missing girl, ability set or ability counts as level 0, so callers can compare and print
// without checks.
std::int32_t levelOf(const data::GirlDataPtr& girl, std::int32_t type) {
  if (!girl || !girl->ability()) return 0;
  auto ability = girl->ability()->getAbilityData(type);
  return ability ? ability->value() : 0;
}

// The ability rows of the detail compare with this girl, while the event hint uses currentGirl().
data::GirlDataPtr firstGirl() {
  const auto& r = role();
  return r && r->girls() ? r->girls()->getGirlIndex(0) : nullptr;
}

data::GirlDataPtr currentGirl() {
  const auto& r = role();
  return r && r->girls() ? r->girls()->getCurrentGirl() : nullptr;
}

ButtonPtr pictureButton(const std::string& path, double x, double y) {
  auto b = std::make_shared<Button>(PictureUtil::image(path));
  b->setX(x);
  b->setY(y);
  return b;
}

TextPtr topLine(double y) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL);
  t->setSize(LINE_SIZE);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setX(LINE_X);
  t->setY(y);
  return t;
}

// The fill has alpha 0: nothing is seen, yet the shape has an area of w by h.
std::shared_ptr<platform::Shape> touchArea(double w, double h) {
  auto area = std::make_shared<platform::Shape>();
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, w, h);
  area->graphics().endFill();
  return area;
}

Scale9GridPtr bar(const char* picture, double width) {
  auto b = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(picture)), BAR_CENTRE);
  b->setWidth(width);
  b->setHeight(BAR_HEIGHT);
  return b;
}

}  // namespace

AlertDateItem::AlertDateItem() {
  setWidth(WIDTH);
  setHeight(START_HEIGHT);
}

// A remainder adds a page, so a last page with a single card still counts.
int AlertDateItem::pagesFor(int n) {
  if (n <= 0) return 0;
  return n / PER_PAGE + (n % PER_PAGE != 0 ? 1 : 0);
}

// The column comes from i itself, not from its place in the page, so columns line up on later
// pages only while PER_PAGE is a multiple of COLUMNS. On the first page the second card stands at
// 6 + 164 = 170.
double AlertDateItem::cardX(int i) {
  return CARD_X + CARD_STEP_X * (i % COLUMNS) + static_cast<double>(PAGE_WIDTH) * (i / PER_PAGE);
}

// The row starts again on each page: a page's first three cards stand at y 3, the next three at 3
// + 161 = 164.
double AlertDateItem::cardY(int i) {
  return CARD_Y + CARD_STEP_Y * ((i % PER_PAGE) / COLUMNS);
}

// Turns hundredths into the shortest decimal text: 1200 gives "12", 1250 "12.5", 1205 "12.05" and
// -5 "-0.05".
std::string AlertDateItem::percentText(std::int32_t hundredths) {
  // Widened first, so that negating the lowest 32-bit value cannot overflow.
  std::int64_t v = hundredths;
  std::string sign = v < 0 ? "-" : "";
  if (v < 0) v = -v;
  std::string out = sign + std::to_string(v / 100);
  std::int64_t fraction = v % 100;
  if (fraction == 0) return out;
  // The leading zero keeps 5 hundredths from reading as 5 tenths; a fraction of 50 then loses its
  // last zero and reads "5".
  std::string digits = (fraction < 10 ? "0" : "") + std::to_string(fraction);
  if (digits.back() == '0') digits.pop_back();
  return out + "." + digits;
}

bool AlertDateItem::boosted() {
  const auto& r = role();
  if (!r || !r->date()) return false;
  double end = r->date()->buffTime();
  // An end of 0 means no boost, and the boost is over at the very moment of its end.
  return end > 0 && vorn::system::System::timer() < end;
}

// Reads "type:level" pairs and writes each as name>needed(own), last pair first. With "1:50,2:30"
// and own levels of 10 and 20 the text is the name of 2, ">30(20)", the name of 1, ">50(10)", then
// a comma and the tip. Pairs without a level or a known name are skipped. An empty result, for no
// need at all, tells tapEvent() to show nothing.
std::string AlertDateItem::eventNeedText(const std::string& needAbility) {
  if (needAbility.empty() || needAbility == "0") return "";
  auto girl = currentGirl();
  auto pairs = data::Reply::split(needAbility, ',');
  std::string out;
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    auto fields = data::Reply::split(*it, ':');
    if (fields.size() < 2) continue;
    std::int32_t type = data::Reply::textToInt(fields[0]);
    auto name = Common::getAbilityName(type);
    if (!name) continue;
    out += *name + ">" + std::to_string(data::Reply::textToInt(fields[1])) + "(" +
           std::to_string(levelOf(girl, type)) + ")";
  }
  return out + "," + uiText("EVENT_TIP1");
}

void AlertDateItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath("ui/item/item_back.png")),
                                        FRAME_CENTRE);
  frame_->setWidth(WIDTH);
  // Only the width and y are set here; the height follows the detail and is set by resize().
  frame_->setY(TOP_BAND);
  addChild(frame_);
  addChild(PictureUtil::image("ui/item/qiu.png", false, 8, 8));

  auto cardsBack = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_26.png")), PANEL_CENTRE);
  cardsBack->setX(PANEL_X);
  cardsBack->setY(SLIDER_Y);
  cardsBack->setWidth(PANEL_WIDTH);
  cardsBack->setHeight(VIEW_HEIGHT);
  addChild(cardsBack);
  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE_WIDTH, VIEW_HEIGHT}, SLIDER_X, SLIDER_Y, 0);
  paged_.slider()->addEventListener(
      "complete", guardedListener([this](platform::Event&) { index_ = paged_.slider()->index(); }));

  // showDetail() empties this item on each build, so parts that must survive, such as the date
  // button, are children of the popup instead.
  panel_ = std::make_shared<Item>();
  panel_->setX(PANEL_X);
  panel_->setY(PANEL_Y);
  panel_->setMouseEnabled(true);
  panel_->setMouseChildren(true);
  addChild(panel_);

  line1_ = topLine(LINE1_Y);
  addChild(line1_);
  line2_ = topLine(LINE2_Y);
  addChild(line2_);

  close_ = pictureButton("ui/button/close_1.png", WIDTH - CLOSE_SIDE - 4, 0);
  close_->addEventListener(
      platform::MouseEvent::CLICK,
      platform::makeListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  addChild(close_);
  boost_ = pictureButton("ui/{lang}button/buy_date_t.png", WIDTH - BOOST_WIDTH - 20, BOOST_Y);
  boost_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { askBoost(); }));
  addChild(boost_);
  date_ = pictureButton("ui/{lang}button/date_t.png", (WIDTH - DATE_WIDTH) / 2, PANEL_Y);
  // Hidden until showDetail() finds the selected place active.
  date_->setVisible(false);
  date_->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this](platform::Event&) { sendDate(); }));
  addChild(date_);

  showBoost();
  // Fits the frame to the starting height, so the popup is placed properly while the reply is
  // awaited.
  resize();
  Command::send(Command::DATE_LIST_KEY);
}

void AlertDateItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::DATE_LIST_KEY) {
    auto reply = data.toJson();
    const data::Json* list = data::Reply::find(reply, "list");
    // A reply without an array under "list" leaves a null value, which showCards() treats as no
    // places.
    list_ = list && list->is_array() ? *list : data::Json();
    // The order matters: showCards() sets selected_ and bonus_, showDetail() turns the selection
    // into a height, resize() reads that height and showBoost() reads the bonus.
    showCards();
    showDetail();
    resize();
    showBoost();
  } else if (cmd == Command::BUY_DATE_BUFF_KEY) {
    bought(data.toJson());
  }
}

void AlertDateItem::showCards() {
  const auto& slider = paged_.slider();
  if (!slider) return;
  // Cards, their vector and the selection go together, so nothing still points at a card that has
  // left the slider.
  slider->removeChildren();
  cards_.clear();
  selected_ = nullptr;
  std::int64_t sum = 0;
  int n = list_.is_array() ? static_cast<int>(list_.size()) : 0;
  for (int i = 0; i < n; ++i) {
    const auto& entry = list_[static_cast<std::size_t>(i)];
    // A null entry, or anything that is no place, leaves its spot empty.
    if (!entry.is_object()) continue;
    auto place = std::make_shared<data::DateData>();
    place->parse(entry);
    // Only active places add to the bonus, each with its rate in hundredths of a percent.
    if (place->active()) sum += data::Reply::textToInt(DateItem::cell(place->id(), "effect_rate"));
    auto card = std::make_shared<DateItem>(place);
    card->setX(cardX(i));
    card->setY(cardY(i));
    // The card holds this listener, so a strong reference to the card inside it would keep the
    // card alive for good.
    std::weak_ptr<DateItem> weak = card;
    card->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this, weak](platform::Event&) {
                             if (auto c = weak.lock()) select(c);
                           }));
    slider->addChild(card);
    cards_.push_back(card);
    // The first card made is selected, which need not be the first entry when that one is skipped.
    if (!selected_) {
      selected_ = card;
      card->setChecked(true);
    }
  }
  // Whole percents only: rates of 250 and 175 sum to 425 and give 4.
  bonus_ = static_cast<int>(sum / 100);
  // Counts skipped entries too, since the cards are placed by their index in the list.
  paged_.setCount(pagesFor(n));
}

// Picks the top lines and the boost button by whether a boost runs. bonus_ enters the rate only
// during a boost; without one the line shows BASE_RATE alone.
void AlertDateItem::showBoost() {
  bool on = boosted();
  if (boost_) boost_->setVisible(!on);
  int rate = BASE_RATE;
  if (on) {
    std::string end = Common::getEndTime(role()->date()->buffTime());
    line1_->setText(replaceFirst(uiText("DATE_BUFF_TIME"), "{time}", end));
    rate = BASE_RATE + bonus_ + BOOST_RATE;
  } else {
    line1_->setText(uiText("DATE_TIP1"));
  }
  line2_->setText(replaceFirst(uiText("DATE_TIP2"), "{%}", std::to_string(rate) + "%"));
}

void AlertDateItem::select(const DateItemPtr& card) {
  // A tap on the card already chosen does nothing, which spares a rebuild of the detail.
  if (!card || card == selected_) return;
  if (selected_) selected_->setChecked(false);
  selected_ = card;
  card->setChecked(true);
  showDetail();
  resize();
}

void AlertDateItem::sendDate() {
  if (!selected_ || !selected_->date()) return;
  Command::send(Command::DATE_KEY, {{"dId", selected_->date()->id()}});
}

void AlertDateItem::askBoost() {
  auto tip = AlertVipTip::show(uiText("VIP_TIP3"), uiText("TIP"), 3,
                               platform::makeListener([](platform::Event& event) {
                                 auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
                                 // Only closing with ENTER sends the purchase; any other way of
                                 // closing the tip leaves things as they are.
                                 if (close && close->detail == vorn::events::CloseEvent::ENTER)
                                   Command::send(Command::BUY_DATE_BUFF_KEY);
                               }));
  Navigator::pop(tip, true, vorn::ui::AlignMode::CENTER);
}

void AlertDateItem::bought(const data::Json& reply) {
  // The action gets a reply built here, with the price as its only field, rather than the one
  // received.
  std::make_shared<action::BuyDateAction>()->readDatas(
      Command::BUY_DATE_BUFF_KEY, platform::Value(std::make_shared<platform::JsonObject>(
                                      data::Json{{"gold", AlertVipTip::PRICE}})));
  // A missing end, or one that is no number, leaves no boost running.
  const data::Json* end = data::Reply::find(reply, "vip_end_date");
  double value = end && (end->is_number() || end->is_string()) ? data::Reply::toReal(*end) : 0;
  // An end that is not finite becomes 0, which boosted() reads as no boost. It must be stored
  // before showBoost(), which reads it back.
  role()->date()->setBuffTime(std::isfinite(value) ? value : 0);
  showBoost();
  std::string endText = Common::getEndTime(role()->date()->buffTime());
  if (boosted()) line1_->setText(replaceFirst(uiText("DATE_BUFF_TIME"), "{time}", endText));
  Navigator::pop(
      AlertTip::show(replaceFirst(uiText("DATE_BUY"), "{time}", endText), uiText("TIP"), 2), true,
      vorn::ui::AlignMode::CENTER);
}

// A fired event opens its news; one not yet fired shows the abilities it needs. An unknown event,
// missing news or an empty need opens nothing.
void AlertDateItem::tapEvent(std::int32_t eventId, bool fired) {
  auto row = eventRow(eventId);
  if (!row) return;
  if (fired) {
    auto news = Common::getConfigObject("sys_news", Common::cellText(*row, "news_id"));
    if (!news) return;
    auto popup = std::make_shared<AlertNews3Item>(news);
    Navigator::pop(popup, true, vorn::ui::AlignMode::CENTER);
    popup->setClick();
    return;
  }
  std::string text = eventNeedText(Common::cellText(*row, "need_ability"));
  if (text.empty()) return;
  Navigator::pop(AlertTip1::show(text, uiText("TIP"), 2), true, vorn::ui::AlignMode::CENTER);
}

// Rebuilds the whole panel from selected_, stacking rows down a cursor, then sets the popup's
// height from where the cursor ends. The caller must follow with resize() to fit the frame to it.
void AlertDateItem::showDetail() {
  ++builds_;
  panel_->removeChildren();
  // These lists describe the rows now shown, so they are emptied together with the panel.
  rowKinds_.clear();
  duration_ = nullptr;
  income_ = nullptr;
  abilityRows_.clear();
  rewardChips_.clear();
  eventSlots_.clear();
  panelBack_ = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_26.png")), PANEL_CENTRE);
  panelBack_->setWidth(PANEL_WIDTH);
  // Added first so that it lies behind the rows; its height is set once the cursor has passed them
  // all.
  panel_->addChild(panelBack_);

  double cursor = CURSOR_START;
  if (selected_ && selected_->date()) {
    auto row = placeRow(selected_->date()->id());
    if (row) {
      cursor = addDuration(row, cursor);
      cursor = addIncome(row, cursor);
      cursor = addAbilities(row, cursor);
      cursor = addRewards(row, cursor);
    }
    // Outside the check on the row, because events come from the place's own data and show even
    // without a config row.
    cursor = addEvents(cursor);
  }
  cursor += CURSOR_END;
  // With nothing selected the back is just its two margins, 5 + 5 = 10 high.
  panelBack_->setHeight(cursor);

  bool open = selected_ && selected_->date() && selected_->date()->active();
  date_->setVisible(open);
  if (open) {
    // The button stands 5 below the back, and the 60 added next makes room for it; a closed place
    // takes no such room.
    date_->setY(PANEL_Y + cursor + DATE_GAP);
    cursor += DATE_ROOM;
  }
  setHeight(PANEL_Y + cursor + BOTTOM_ROOM);
}

void AlertDateItem::resize() {
  frame_->setHeight(height() - TOP_BAND);
  paged_.dots()->setY(height() - DOTS_ABOVE_BOTTOM);
  // Centres the popup on the stage at a whole pixel. A popup taller than the stage gets a negative
  // y, so it overhangs both ends.
  setY(std::trunc((PictureUtil::stageHeight() - height()) / 2));
}

double AlertDateItem::rowBar(const char* picture, double cursor, double width, double x) {
  // A width of 0 or less stands for the full 480, and a negative x for the centred 11.
  auto b = bar(picture, width > 0 ? width : BAR_WIDTH);
  b->setX(x >= 0 ? x : BAR_X);
  b->setY(cursor + BAR_Y);
  panel_->addChild(b);
  return cursor;
}

TextPtr AlertDateItem::rowText(const std::string& text, double cursor) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL);
  t->setSize(ROW_TEXT_SIZE);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setText(text);
  t->setX(BAR_X + ROW_TEXT_X);
  // The height is read after the text is set, as centring in the row depends on it.
  t->setY(cursor + (ROW_HEIGHT - t->height()) / 2);
  panel_->addChild(t);
  return t;
}

double AlertDateItem::addDuration(const Row& row, double cursor) {
  std::int32_t seconds = data::Reply::textToInt(Common::cellText(*row, "need_time"));
  // No time means no row: the cursor goes back unchanged and the next row closes up.
  if (seconds <= 0) return cursor;
  rowBar("ui/item/item_box_19.png", cursor);
  duration_ = rowText("时间：" + Common::getTime3(seconds, "s"), cursor);
  rowKinds_.push_back(RowKind::DURATION);
  return cursor + ROW_HEIGHT;
}

double AlertDateItem::addIncome(const Row& row, double cursor) {
  std::int32_t rate = data::Reply::textToInt(Common::cellText(*row, "effect_rate"));
  if (rate <= 0) return cursor;
  rowBar("ui/item/item_box_19.png", cursor);
  // The rate is in hundredths of a percent, so 150 reads "1.5%".
  income_ = rowText("增加收益：" + percentText(rate) + "%", cursor);
  rowKinds_.push_back(RowKind::INCOME);
  return cursor + ROW_HEIGHT;
}

double AlertDateItem::addAbilities(const Row& row, double cursor) {
  auto need = Common::getNeedData(row);
  if (!need) return cursor;
  auto girl = firstGirl();
  int k = 0;
  for (const auto& ability : need->abilitys()->getAbilitys()) {
    if (!ability || ability->value() == 0) continue;
    // k counts only the rows shown, so abilities with a need of 0 leave no gap.
    double y = cursor + ROW_HEIGHT * k++;
    rowBar("ui/item/item_box_21.png", y);
    AbilityRow shown;
    shown.type = ability->type();
    shown.chip = std::make_shared<IconNeedItem>();
    if (auto path = Common::getAbilityTextPicPath(ability->type())) shown.chip->setType(*path);
    shown.chip->setValue(ability->value());
    shown.chip->setX(BAR_X + CHIP_X);
    shown.chip->setY(y + CHIP_Y);
    panel_->addChild(shown.chip);
    std::int32_t own = levelOf(girl, ability->type());
    // "num3" marks a need above the girl's level; a level equal to the need already gets "num2".
    shown.sheet = ability->value() > own ? "num3" : "num2";
    shown.level = std::make_shared<NumberItem>(shown.sheet, 20, 25, SIGNS);
    shown.level->setValue("(" + std::to_string(own) + ")");
    // The chip's width is read after its type and value are set, so the level starts 10 past its
    // right edge.
    shown.level->setX(shown.chip->x() + shown.chip->width() + LEVEL_GAP);
    shown.level->setY(y + LEVEL_Y);
    panel_->addChild(shown.level);
    abilityRows_.push_back(shown);
    rowKinds_.push_back(RowKind::ABILITY);
  }
  return cursor + ROW_HEIGHT * k;
}

// Gathers the chips first, currencies 1 to 5 and then experience, because the number of bars
// depends on how many there are. The bars go in before the chips and so lie under them.
double AlertDateItem::addRewards(const Row& row, double cursor) {
  auto reward = Common::getRewardData(row, REWARD_FLAGS);
  if (!reward) return cursor;
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto currency = reward->currencys()->getCurrency(type);
    if (!currency || currency->value() <= 0) continue;
    auto chip = std::make_shared<IconStateItem>();
    chip->setIcon("ui/icon/c_" + std::to_string(type) + ".png");
    chip->setType("ui/{lang}item/reward_t.png");
    chip->setValue(std::to_string(currency->value()));
    rewardChips_.push_back(chip);
  }
  for (const auto& exp : reward->exps()->list()) {
    if (!exp) continue;
    auto chip = std::make_shared<IconStateItem>("num1");
    if (auto path = Common::getAbilityTextPicPath(exp->type())) chip->setIcon(*path);
    chip->setType("ui/item/exp_t.png");
    chip->setValue(vorn::utils::getNumberToString(exp->addExp(), 1));
    rewardChips_.push_back(chip);
  }
  // Two chips to a row, rounded up: 3 chips give (3 + 1) / 2 = 2 rows.
  int rows = (static_cast<int>(rewardChips_.size()) + 1) / 2;
  for (int r = 0; r < rows; ++r) {
    rowBar("ui/item/item_box_22.png", cursor + ROW_HEIGHT * r);
    rowKinds_.push_back(RowKind::REWARD);
  }
  for (std::size_t k = 0; k < rewardChips_.size(); ++k) {
    const auto& chip = rewardChips_[k];
    // Even chips go left at 11 + 20 = 31, odd ones right at 271; the third chip, k = 2, opens the
    // second row.
    chip->setX(BAR_X + CHIP_X + CHIP_COLUMN * static_cast<double>(k % 2));
    chip->setY(cursor + ROW_HEIGHT * static_cast<double>(k / 2) + CHIP_Y);
    panel_->addChild(chip);
  }
  return cursor + ROW_HEIGHT * rows;
}

double AlertDateItem::addEvents(double cursor) {
  // Needs a selected card with a place, which showDetail() checks before calling.
  const auto& events = selected_->date()->activeEvents();
  if (!events.is_array()) return cursor;
  int k = 0;
  for (const auto& entry : events) {
    if (!entry.is_object()) continue;
    EventSlot slot;
    const data::Json* id = data::Reply::find(entry, "event_id");
    // An entry without an id gets 0 and is still drawn; its tap then looks up event 0.
    slot.id = id ? data::Reply::toInt(*id) : 0;
    const data::Json* fired = data::Reply::find(entry, "is_active");
    slot.fired = fired && data::Reply::truthy(*fired);
    // Three slots to a row: the fifth, k = 4, stands in column 1 of the second row, at x 9 + 163 =
    // 172.
    double x = SLOT_X + SLOT_STEP * (k % COLUMNS);
    double y = cursor + ROW_HEIGHT * (k / COLUMNS);
    slot.view = std::make_shared<Item>();
    slot.view->setX(x);
    slot.view->setY(y + BAR_Y);
    slot.view->addChild(touchArea(SLOT_WIDTH, BAR_HEIGHT));
    slot.view->addChild(bar("ui/item/item_box_21.png", SLOT_WIDTH));
    slot.text = std::make_shared<Text>();
    slot.text->setType(Text::TEXT_LABEL);
    slot.text->setSize(SLOT_TEXT_SIZE);
    slot.text->setColor(slot.fired ? FIRED_COLOR : UNFIRED_COLOR);
    slot.text->setBColor(OUTLINE);
    // The number counts the slots drawn, not the entries, since skipped entries do not advance k.
    slot.text->setText(slot.fired ? std::to_string(k + 1) + ".事件!" : "?");
    slot.text->setX((SLOT_WIDTH - slot.text->width()) / 2);
    slot.text->setY((BAR_HEIGHT - slot.text->height()) / 2);
    slot.view->addChild(slot.text);
    slot.view->setMouseEnabled(true);
    // Copied for the listener, because `slot` is a local that ends with this pass of the loop.
    std::int32_t eventId = slot.id;
    bool isFired = slot.fired;
    slot.view->addEventListener(platform::MouseEvent::CLICK,
                                guardedListener([this, eventId, isFired](platform::Event& event) {
                                  // The news it opens must close only at a later tap.
                                  event.stopPropagation();
                                  tapEvent(eventId, isFired);
                                }));
    panel_->addChild(slot.view);
    eventSlots_.push_back(slot);
    ++k;
  }
  // Rounds up, so 4 events take 2 rows; no events take none and leave the cursor where it was.
  int rows = (k + COLUMNS - 1) / COLUMNS;
  for (int r = 0; r < rows; ++r) rowKinds_.push_back(RowKind::EVENT);
  return cursor + ROW_HEIGHT * rows;
}

}  // namespace cc::vyx::velisse::item
