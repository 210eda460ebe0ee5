/*
 * Runs a four-page reward dialog from server replies. init() builds the fixed frame, titles,
 * slider and buttons, with the three action buttons hidden; readDatas() later routes each reply,
 * and a list reply rebuilds the pages through fill(). Titles, header picture and button visibility
 * all come from showPage(), which reads page_, the rows' states and the role's pass time, so it
 * has to run after a change to one of these. Taps only send commands or open a dialog; the state
 * changes when the reply arrives.
 */
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/action/VipAction.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TOP_BAND = 32;
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
const platform::Rectangle PANEL_CENTRE{10, 10, 482, 39};
const platform::Rectangle BOX_CENTRE{20, 20, 211, 25};
constexpr double HEADER_Y = 6;
constexpr double TITLE_Y = 22;
constexpr double TITLE_SIZE = 30;
constexpr double SUBTITLE_Y = 84;
constexpr double SUBTITLE_SIZE = 20;
constexpr double LINE_WIDTH = 430;
// Derived from the slider: with SLIDER_Y 122 and VIEW_HEIGHT 325 the lines lie at 116 and 449 and
// the dots at 467, so all three move with the view.
constexpr double LINE_ABOVE_Y = AlertAwordsItem::SLIDER_Y - 6;
constexpr double LINE_BELOW_Y = AlertAwordsItem::SLIDER_Y + AlertAwordsItem::VIEW_HEIGHT + 2;
constexpr double DOTS_Y = LINE_BELOW_Y + 18;
constexpr double CLOSE_SIDE = 56;
constexpr double ROW_X = (AlertAwordsItem::PAGE_WIDTH - AwordsItem::WIDTH) / 2;
// Page 0: the description's box and the rewards' box.
constexpr double BOX_X = 10;
constexpr double BOX_WIDTH = 480;
constexpr double UPPER_Y = 4;
constexpr double UPPER_HEIGHT = 65;
constexpr double LOWER_Y = 80;
constexpr double LOWER_HEIGHT = 230;
constexpr double VIP_TEXT_WIDTH = 460;
constexpr double VIP_TEXT_SIZE = 24;
constexpr double CAPTION_Y = LOWER_Y + 10;
constexpr double VIP_CHIP_X = 80;
constexpr double VIP_CHIP_Y = LOWER_Y + 55;
constexpr double VIP_CHIP_COLUMN = 220;
constexpr double VIP_CHIP_ROW = 85;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;

// The pointer can be null, so callers test it before use.
const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

// Replaces one occurrence only, and returns a text without the placeholder unchanged.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The end of the pass as the player reads it; "" for no end.
std::string vipEnd() {
  const auto& r = role();
  return r && r->vipTime() > 0 ? Common::getEndTime(r->vipTime()) : "";
}

// A missing key counts as "0", so a subtitle still shows a number when the reply leaves the field
// out.
std::string count(const data::Json& reply, const char* key) {
  const data::Json* value = data::Reply::find(reply, key);
  return std::to_string(value ? data::Reply::toInt(*value) : 0);
}

// The reply's end of the pass: a number, or a text that is one whole; nothing otherwise.
std::optional<double> endOf(const data::Json& reply) {
  const data::Json* end = data::Reply::find(reply, "vip_end_date");
  if (!end) return std::nullopt;
  // NAN stands for "no number yet": a value that is neither number nor string keeps it and fails
  // the isfinite test below, as does a text such as "inf".
  double value = NAN;
  if (end->is_number()) {
    value = data::Reply::toReal(*end);
  } else if (end->is_string()) {
    const auto& text = end->get_ref<const std::string&>();
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    // strtod stops at the first character it can't use, so "12x" would pass as 12 without the end
    // check. The empty text needs its own test, because there stop already equals the end.
    if (text.empty() || stop != text.c_str() + text.size()) value = NAN;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

Scale9GridPtr box(double y, double height) {
  auto b = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath("ui/item/item_box_1.png")),
                                        BOX_CENTRE);
  b->setX(BOX_X);
  b->setY(y);
  b->setWidth(BOX_WIDTH);
  b->setHeight(height);
  return b;
}

TextPtr label(double size, std::uint32_t color) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL);
  t->setSize(size);
  t->setColor(color);
  t->setBColor(OUTLINE);
  return t;
}

}  // namespace

AlertAwordsItem::AlertAwordsItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// An end of 0 or less means no pass, whatever the clock says; a pass whose end equals the clock
// has already stopped.
bool AlertAwordsItem::vipRunning() {
  const auto& r = role();
  if (!r) return false;
  double end = r->vipTime();
  return end > 0 && vorn::system::System::timer() < end;
}

// Entry 7 gives 1 + 7 / 5 = 2 in whole numbers, so x is 1000 + ROW_X, and rowY gives 65 * 2 = 130.
// The added 1 skips the VIP page at the slider's start.
double AlertAwordsItem::rowX(int i) {
  return PAGE_WIDTH * (1 + i / PER_PAGE) + ROW_X;
}

double AlertAwordsItem::rowY(int i) {
  return SLOT_STEP * (i % PER_PAGE);
}

ButtonPtr AlertAwordsItem::button(const std::string& path, double x, double y,
                                  std::function<void()> tap) {
  auto b = std::make_shared<Button>(PictureUtil::image(path));
  b->setX(x);
  b->setY(y);
  b->addEventListener(platform::MouseEvent::CLICK,
                      guardedListener([tap = std::move(tap)](platform::Event&) { tap(); }));
  addChild(b);
  return b;
}

void AlertAwordsItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  auto frame = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_back.png")), FRAME_CENTRE);
  frame->setWidth(WIDTH);
  frame->setY(TOP_BAND);
  frame->setHeight(HEIGHT - TOP_BAND);
  addChild(frame);

  header_ = PictureUtil::image("ui/item/item_box_29.png");
  // The centring needs the picture's width, so it waits for whenShown. The callback holds the
  // image weakly, so it neither keeps it alive nor touches one that is gone.
  PictureUtil::whenShown(header_, [weak = std::weak_ptr<Image>(header_)] {
    if (auto h = weak.lock()) h->setX(std::trunc((WIDTH - h->width()) / 2));
  });
  header_->setY(HEADER_Y);
  addChild(header_);
  title_ = label(TITLE_SIZE, AwordsItem::GOLD);
  title_->setY(TITLE_Y);
  addChild(title_);
  subtitle_ = label(SUBTITLE_SIZE, TEXT_COLOR);
  subtitle_->setY(SUBTITLE_Y);
  addChild(subtitle_);

  auto panel = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_26.png")), PANEL_CENTRE);
  panel->setX(SLIDER_X);
  panel->setY(SLIDER_Y);
  panel->setWidth(PAGE_WIDTH);
  panel->setHeight(VIEW_HEIGHT);
  addChild(panel);
  for (double y : {LINE_ABOVE_Y, LINE_BELOW_Y})
    addChild(PictureUtil::image("ui/item/item_line.png", false, (WIDTH - LINE_WIDTH) / 2, y));

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE_WIDTH, VIEW_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);
  paged_.setCount(PAGES);
  // The listener belongs to the slider of the PagedSlider just assigned, so it has to be added
  // after that assignment.
  paged_.slider()->addEventListener("complete", guardedListener([this](platform::Event&) {
                                      turnedTo(paged_.slider()->index());
                                    }));

  close_ = button("ui/button/close_1.png", WIDTH - CLOSE_SIDE - 4, 0,
                  [] { Navigator::flow(Navigator::CMD_BACK); });
  claim_ = button("ui/{lang}button/awords_t.png", MIDDLE_X, BUTTONS_Y, [this] { tapClaim(); });
  buyVip_ = button("ui/{lang}button/vip_m.png", MIDDLE_X, BUTTONS_Y, [this] { tapBuyVip(); });
  claimVip_ =
      button("ui/{lang}button/finished_t.png", RIGHT_X, BUTTONS_Y, [this] { tapClaimVip(); });
  // The list decides what shows.
  claim_->setVisible(false);
  buyVip_->setVisible(false);
  claimVip_->setVisible(false);
}

void AlertAwordsItem::readDatas(int cmd, const platform::Value& data) {
  // A reply can arrive after the dialog is disposed; it is then dropped before any label or row is
  // touched.
  if (disposeed()) return;
  if (cmd == Command::DAILY_REWARD_LIST_KEY) {
    auto reply = data.toJson();
    const data::Json* list = data::Reply::find(reply, "list");
    // A reply without a list array is ignored and the pages stay as they were. This check is also
    // what lets fill() dereference its lookup of "list" without testing it.
    if (!list || !list->is_array()) return;
    // The list pointer refers into reply, so it must not be used after this move; fill() looks the
    // list up again in data_.
    data_ = std::move(reply);
    fill();
  } else if (cmd == Command::DAILY_REWARD_KEY) {
    claimed(data);
  } else if (cmd == Command::BUY_VIP_KEY) {
    bought(data);
  } else if (cmd == Command::REWARD_VIP_KEY) {
    std::make_shared<action::AwordsAction>()->readDatas(cmd, data);
  }
}

// Rebuilds everything on the slider from data_, dropping the old rows from both the slider and
// rows_ so the two stay in step. page_ is not reset, so showPage() sets the titles and buttons for
// the page that was open.
void AlertAwordsItem::fill() {
  const auto& slider = paged_.slider();
  slider->removeChildren();
  rows_.clear();
  fillVipPage();
  fillRows(*data::Reply::find(data_, "list"));
  paged_.setCount(PAGES);
  showPage();
}

void AlertAwordsItem::fillVipPage() {
  vipPage_ = std::make_shared<Item>();
  vipPage_->addChild(box(UPPER_Y, UPPER_HEIGHT));
  vipPage_->addChild(box(LOWER_Y, LOWER_HEIGHT));
  vipText_ = std::make_shared<Text>();
  vipText_->setType(Text::TEXT_AREA);
  vipText_->setWidth(VIP_TEXT_WIDTH);
  vipText_->setHeight(UPPER_HEIGHT - 10);
  vipText_->setSize(VIP_TEXT_SIZE);
  vipText_->setColor(TEXT_COLOR);
  vipText_->setX(BOX_X + (BOX_WIDTH - VIP_TEXT_WIDTH) / 2);
  vipText_->setY(UPPER_Y + 5);
  vipText_->setText("  " + uiText("VIP_TIP1"));
  vipPage_->addChild(vipText_);
  vipCaption_ = label(VIP_TEXT_SIZE, AwordsItem::GOLD);
  vipCaption_->setText(uiText("VIP_TIP"));
  vipCaption_->setX(std::trunc((PAGE_WIDTH - vipCaption_->width()) / 2));
  vipCaption_->setY(CAPTION_Y);
  vipPage_->addChild(vipCaption_);
  // The list restarts with each rebuild, because its size serves as the next chip's position
  // below.
  vipChips_.clear();
  // The chips come from the client's config, not from the reply. A missing config row or reward
  // leaves the box with its caption alone.
  auto row = Common::getConfigObject("sys_vip", "1");
  auto reward = row ? Common::getRewardData(row) : nullptr;
  if (auto chips = reward ? Common::getReward(reward, 0) : std::nullopt) {
    for (const auto& chip : *chips) {
      if (!chip) continue;
      // Counting the chips placed, not the loop's steps, means a null chip leaves no gap. The
      // third chip has k = 2 and lands at x 80, y 135 + 85 = 220.
      const auto k = static_cast<double>(vipChips_.size());
      chip->setX(VIP_CHIP_X + VIP_CHIP_COLUMN * std::fmod(k, 2));
      chip->setY(VIP_CHIP_Y + VIP_CHIP_ROW * std::floor(k / 2));
      vipPage_->addChild(chip);
      vipChips_.push_back(chip);
    }
  }
  paged_.slider()->addChild(vipPage_);
}

void AlertAwordsItem::fillRows(const data::Json& list) {
  // Five slots on each of three pages make 15; later entries are not shown.
  const int gifts = PER_PAGE * (PAGES - 1);
  for (int i = 0; i < static_cast<int>(list.size()) && i < gifts; ++i) {
    const auto& entry = list[static_cast<std::size_t>(i)];
    // A null, or anything that is no gift, leaves its slot empty.
    if (!entry.is_object()) continue;
    // The position comes from the list index i, not from rows_.size(), so a skipped entry keeps
    // its slot free and the rest stay on their own pages. An index into rows_ is therefore not
    // always a list index.
    auto row = std::make_shared<AwordsItem>(entry);
    row->setX(rowX(i));
    row->setY(rowY(i));
    paged_.slider()->addChild(row);
    rows_.push_back(row);
  }
}

void AlertAwordsItem::turnedTo(int page) {
  // An index outside 0 to 3 is ignored, so page_ keeps a value that showPage() has a branch for.
  if (page < 0 || page >= PAGES) return;
  page_ = page;
  showPage();
}

// Brings the dots, header, buttons and titles in line with page_. It is called after a fill, a
// page turn, a claim and a purchase, and works everything out afresh, so repeating it does no
// harm.
void AlertAwordsItem::showPage() {
  paged_.dots()->setIndex(page_);
  header_->setSource(PictureUtil::asset(page_ == VIP_PAGE ? "ui/item/item_box_29.png"
                                                          : "ui/item/item_box_28.png"));
  if (page_ == VIP_PAGE) {
    claim_->setVisible(false);
    buyVip_->setVisible(true);
    const bool running = vipRunning();
    // While the pass runs two buttons share the row, so this one moves left to make room for the
    // claim button; otherwise it stands alone in the middle.
    buyVip_->setX(running ? LEFT_X : MIDDLE_X);
    claimVip_->setVisible(running);
    claimVip_->setX(RIGHT_X);
    setTitles(uiText("DAILY_VIP_AWARDS"),
              running ? replaceFirst(uiText("VIP_TIME"), "{time}", vipEnd()) : "");
    return;
  }
  // Recomputed from the rows each time, so the button goes away once the page's last claimable
  // gift is marked. A row counts only if its type equals the page number.
  claimable_ = false;
  for (const auto& row : rows_)
    if (row->state() == AwordsItem::CLAIMABLE && row->type() == page_) claimable_ = true;
  claim_->setVisible(claimable_);
  buyVip_->setVisible(false);
  claimVip_->setVisible(false);
  if (page_ == 1) setTitles(uiText("DAILY_LOGIN_AWARDS"), "");
  if (page_ == 2)
    setTitles(uiText("DAILY_WINS_AWARDS"),
              replaceFirst(uiText("TODAY_10GAME_WINS"), "{n}", count(data_, "win_count")));
  if (page_ == 3)
    setTitles(uiText("DAILY_USEGOLD_AWARDS"),
              replaceFirst(uiText("TODAY_USEGOLD"), "{n}", count(data_, "cost_gold")));
}

void AlertAwordsItem::setTitles(const std::string& title, const std::string& subtitle) {
  title_->setText(title);
  // The x depends on the width of the new text, so each label is centred after its text is set.
  // trunc keeps it on a whole pixel.
  title_->setX(std::trunc((WIDTH - title_->width()) / 2));
  subtitle_->setText(subtitle);
  subtitle_->setX(std::trunc((WIDTH - subtitle_->width()) / 2));
}

void AlertAwordsItem::tapClaim() {
  // The page test is needed besides the flag, because showPage() recomputes claimable_ on the gift
  // pages only.
  if (page_ == VIP_PAGE || !claimable_) return;
  // The request names the kind of gift, not a single one; the server's reply says which id was
  // granted.
  Command::send(Command::DAILY_REWARD_KEY, {{"type", platform::Value(page_)}});
}

// Nothing is sent until the player confirms: BUY_VIP_KEY goes out only when the dialog closes with
// ENTER. If the config row, its price or the currency entry is missing, the price shown is 0, and
// a negative one is raised to 0.
void AlertAwordsItem::tapBuyVip() {
  // The chip shows what the purchase takes: the gold of the pass's price.
  auto row = Common::getConfigObject("sys_vip", "1");
  auto price = row ? Common::getNeedData(row) : nullptr;
  auto gold = price ? price->currencys()->getCurrency(2) : nullptr;
  auto tip = AlertVipTip::show(
      uiText("VIP_TIP2"), uiText("TIP"), 3, platform::makeListener([](platform::Event& event) {
        // The cast gives null for an event of another type, which is then ignored like a close
        // without ENTER.
        auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
        if (close && close->detail == vorn::events::CloseEvent::ENTER)
          Command::send(Command::BUY_VIP_KEY, {{"id", platform::Value(1)}});
      }),
      gold ? std::max(0, gold->value()) : 0);
  Navigator::pop(tip, true, vorn::ui::AlignMode::CENTER);
}

void AlertAwordsItem::tapClaimVip() {
  Command::send(Command::REWARD_VIP_KEY);
}

void AlertAwordsItem::claimed(const platform::Value& data) {
  auto reply = data.toJson();
  const data::Json* id = data::Reply::find(reply, "id");
  const std::int32_t granted = id ? data::Reply::toInt(*id) : 0;
  // Searches from the last row back and marks one row at most, so of several claimable rows with
  // the granted id the last changes. If none matches, the states stay as they are and the reply
  // still goes on to the action.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    if ((*it)->state() == AwordsItem::CLAIMABLE && (*it)->id() == granted) {
      (*it)->setState(AwordsItem::CLAIMED);
      break;
    }
  }
  // Must follow the state change, since the claim button's visibility is read from the rows.
  showPage();
  std::make_shared<action::AwordsAction>()->readDatas(Command::DAILY_REWARD_KEY, data);
}

void AlertAwordsItem::bought(const platform::Value& data) {
  auto reply = data.toJson();
  // An end that is no number leaves the pass as the client knew it; the price is paid anyway.
  if (auto end = endOf(reply); end && role()) role()->setVipTime(*end);
  // The role's pass time is set before this call, so the claim button and the end text already
  // reflect the purchase.
  showPage();
  std::string endText = vipEnd();
  // showPage() leaves the subtitle empty when the pass isn't running by the clock, so the end is
  // written here in any case on the VIP page. vipEnd() gives "" if the role has no end, and the
  // placeholder is then just removed.
  if (page_ == VIP_PAGE) subtitle_->setText(replaceFirst(uiText("VIP_TIME"), "{time}", endText));
  // The text may have changed since showPage() centred it.
  subtitle_->setX(std::trunc((WIDTH - subtitle_->width()) / 2));
  Navigator::pop(
      AlertTip::show(replaceFirst(uiText("VIP_BUY"), "{time}", endText), uiText("TIP"), 2), true,
      vorn::ui::AlignMode::CENTER);
  std::make_shared<action::VipAction>()->readDatas(Command::BUY_VIP_KEY, data);
}

}  // namespace cc::vyx::velisse::item
