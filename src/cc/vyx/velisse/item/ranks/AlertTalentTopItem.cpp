/*
 * Runs a paged leaderboard around page_, the index into the pages() table. init() builds the fixed
 * parts and asks for the first page; turned() changes page_, empties the lines and asks again.
 * readDatas() matches each ranking reply to a booked record, and showRanking() rebuilds the lines
 * only if that record's page is still current, then showLook() updates the header, title, tip,
 * dots and reward button.
 */
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"

#include <algorithm>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/ranks/TopLayout.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;

constexpr double HEADER_Y = 25;
constexpr double TITLE_Y = 98;
constexpr double OWN_X = (AlertTalentTopItem::WIDTH - TopsItem::WIDTH) / 2.0;
// The rows below the list hang on one another: this one is at 135 + 341 + 10 = 486, and moving it
// shifts the tip, the dots and the reward button too.
constexpr double OWN_Y = AlertTalentTopItem::LIST_Y + AlertTalentTopItem::VIEW_HEIGHT + 10;
constexpr double TIP_Y = OWN_Y + TopsItem::HEIGHT + 10;
constexpr double TIP_HEIGHT = 80;
constexpr double TIP_TEXT_WIDTH = 420;
constexpr double TIP_SIZE = 20;
constexpr double DOTS_Y = TIP_Y + TIP_HEIGHT + 20;
constexpr double REWARD_SCALE = 0.8;
constexpr double REWARD_WIDTH = 160;
constexpr double REWARD_Y = DOTS_Y + 28;
constexpr std::uint32_t DOT_COLOR = 0xFFD500;
constexpr int DOT_SPACING = 20;
constexpr const char* TIP_FRAME = "ui/item/bar_back_1.png";
const platform::Rectangle TIP_FRAME_CENTRE(20, 20, 588, 22);

constexpr const char* OT = "ui/{lang}item/ot_t.png";
constexpr const char* SPECIAL_TIP = "TOP_TIP";

// The first pair of characters backslash and n made a line break.
std::string firstBreak(const std::string& text) {
  auto at = text.find("\\n");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + "\n" + text.substr(at + 2);
}

// A missing key and an explicit null both count as not named.
bool named(const Json* value) {
  return value && !value->is_null();
}

}  // namespace

// A row's position is its page number. Type and code are both sent with a request and compared
// with the reply; the rows of type 7 differ only in code, so neither value is enough alone. PAGES
// must match the number of rows, since a row left out would hold null paths.
const std::array<AlertTalentTopItem::Page, AlertTalentTopItem::PAGES>& AlertTalentTopItem::pages() {
  static const std::array<Page, PAGES> table = {{
      {51, 0, "ui/{lang}item/ab_top.png", "ui/{lang}item/ab_t.png", "TOP_TIP1", true},
      {13, 0, "ui/{lang}item/fy_top.png", OT, "TOP_TIP2", false},
      {6, 0, "ui/{lang}item/vs_top.png", OT, SPECIAL_TIP, false},
      {7, 100, "ui/{lang}item/xx_top.png", OT, SPECIAL_TIP, false},
      {7, 101, "ui/{lang}item/cx_top.png", OT, SPECIAL_TIP, false},
      {7, 102, "ui/{lang}item/hg_top.png", OT, SPECIAL_TIP, false},
      {7, 103, "ui/{lang}item/v5_top.png", OT, SPECIAL_TIP, false},
      {7, 120, "ui/{lang}item/xy_top.png", OT, SPECIAL_TIP, false},
      {7, 104, "ui/{lang}item/gg_top.png", OT, SPECIAL_TIP, false},
      {7, 105, "ui/{lang}item/df_top.png", OT, SPECIAL_TIP, false},
      {7, 106, "ui/{lang}item/mu_top.png", OT, SPECIAL_TIP, false},
      {7, 107, "ui/{lang}item/dh_top.png", OT, SPECIAL_TIP, false},
      {7, 108, "ui/{lang}item/hy_top.png", OT, SPECIAL_TIP, false},
      {7, 109, "ui/{lang}item/lm_top.png", OT, SPECIAL_TIP, false},
      {7, 110, "ui/{lang}item/tt_top.png", OT, SPECIAL_TIP, false},
  }};
  return table;
}

AlertTalentTopItem::AlertTalentTopItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::string AlertTalentTopItem::tipText(int page) {
  // Page numbers out of range are clamped, so 20 reads the last row, 14.
  const auto& p = pages()[static_cast<std::size_t>(std::clamp(page, 0, PAGES - 1))];
  auto value = Common::getConfigValue("ui", p.tip, "value");
  if (p.type == ABILITY_TYPE) return firstBreak(value);
  return "  " + value;
}

void AlertTalentTopItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/item/item_back_19.png"));

  header_ = TopLayout::centredPicture(*this, "", WIDTH / 2.0, HEADER_Y);
  // Centred on the lines' third column offset, counted from the popup's edge through the list and
  // the line.
  title_ = TopLayout::centredPicture(*this, "", LIST_X + LINE_X + TopsItem::COLUMNS[2], TITLE_Y);

  list_ = std::make_shared<TopsListItem>(SlipItem::DIRECTION_VERTICAL,
                                         platform::Rectangle(0, 0, VIEW_WIDTH, VIEW_HEIGHT));
  list_->setX(LIST_X);
  list_->setY(LIST_Y);
  list_->setCount(PAGES);
  list_->addEventListener("complete", guardedListener([this](platform::Event&) { turned(); }));
  addChild(list_);

  own_ = std::make_shared<TopsItem>();
  own_->setX(OWN_X);
  own_->setY(OWN_Y);
  addChild(own_);

  tipFrame_ = std::make_shared<Scale9Grid>(PictureUtil::asset(TIP_FRAME), TIP_FRAME_CENTRE);
  tipFrame_->setWidth(TopsItem::WIDTH);
  tipFrame_->setHeight(TIP_HEIGHT);
  tipFrame_->setX(OWN_X);
  tipFrame_->setY(TIP_Y);
  addChild(tipFrame_);
  tip_ = std::make_shared<Text>();
  tip_->setType(Text::TEXT_AREA);
  tip_->setWidth(TIP_TEXT_WIDTH);
  tip_->setHeight(TIP_HEIGHT - 10);
  tip_->setSize(TIP_SIZE);
  tip_->setColor(TopLayout::TEXT_COLOR);
  tip_->setMouseEnabled(false);
  tip_->setX(OWN_X + (TopsItem::WIDTH - TIP_TEXT_WIDTH) / 2);
  tip_->setY(TIP_Y + 8);
  addChild(tip_);

  dots_ = std::make_shared<PagesBar>(PAGES, 0, std::vector<std::uint32_t>{DOT_COLOR}, DOT_COLOR,
                                     DOT_SPACING);
  // The cast drops any fraction, so the dots start on a whole pixel.
  dots_->setX(static_cast<int>((WIDTH - dots_->width()) / 2));
  dots_->setY(DOTS_Y);
  addChild(dots_);

  reward_ = TopLayout::button(*this, "ui/{lang}button/awords_t.png",
                              (WIDTH - REWARD_WIDTH * REWARD_SCALE) / 2, REWARD_Y,
                              guardedListener([this](platform::Event&) { reward(); }));
  reward_->setScaleX(REWARD_SCALE);
  reward_->setScaleY(REWARD_SCALE);
  // Stays hidden until showLook() finds a page whose row has the reward flag.
  reward_->setVisible(false);
  close_ = TopLayout::closeButton(*this, WIDTH);

  // turned() ignores a page that has not changed, so the first page has to be asked for here.
  request();
}

void AlertTalentTopItem::request() {
  const auto& p = pages()[static_cast<std::size_t>(page_)];
  bool total = p.type == TOTAL_TYPE;
  int cmd = total ? Command::TOTAL_JOB_RANK_KEY : Command::RANK_KEY;
  auto id = ++sent_;
  // Booked before sending, so that the record is there for whatever the sending sets off.
  // Appending keeps the queue in sending order, which answered() relies on.
  records_.push_back({id, page_, cmd, p.type, p.code});
  Command::Fields fields;
  // The total ranking has a command of its own and goes without fields; the record still keeps its
  // type and code for matching.
  if (!total) fields = {{"type", platform::Value(p.type)}, {"code", platform::Value(p.code)}};
  Command::send(cmd, fields, "POST", true, guarded([this, id] { closeRecord(id); }));
}

void AlertTalentTopItem::closeRecord(std::uint64_t id) {
  // Found by id because positions shift as other records close; if answered() has already removed
  // the record, nothing happens.
  std::erase_if(records_, [id](const Record& r) { return r.id == id; });
}

void AlertTalentTopItem::reward() {
  Command::send(Command::REWARD_ABILITY_RANK_KEY, {{"gfId", platform::Value(1)}});
}

void AlertTalentTopItem::turned() {
  if (!list_) return;
  int index = std::clamp(list_->indexX(), 0, PAGES - 1);
  // A vertical scroll, or a swipe at either end, reports the page it is on.
  if (index == page_) return;
  // Must be set before request(), which reads page_ to choose what to ask.
  page_ = index;
  emptyLines();
  request();
}

void AlertTalentTopItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::RANK_KEY || cmd == Command::TOTAL_JOB_RANK_KEY) {
    auto reply = data.toJson();
    // The record is closed even when its page is no longer current. If the user turns from page 0
    // to page 1 before the first reply, that reply yields 0, differs from page_ and is not shown.
    auto page = answered(cmd, reply);
    if (page && *page == page_) showRanking(data, reply);
  } else if (cmd == Command::REWARD_ABILITY_RANK_KEY) {
    std::make_shared<action::AwordsAction>()->readDatas(cmd, data);
  }
}

// A reply that names both type and code is matched on them and the command; any other goes to the
// oldest open record with the same command.
std::optional<int> AlertTalentTopItem::answered(int cmd, const Json& reply) {
  const Json* type = Reply::find(reply, "type");
  const Json* code = Reply::find(reply, "code");
  auto sameCommand = [cmd](const Record& r) { return r.cmd == cmd; };
  auto at = records_.end();
  if (named(type) && named(code)) {
    auto t = Reply::toInt(*type);
    auto c = Reply::toInt(*code);
    at = std::find_if(records_.begin(), records_.end(), [&](const Record& r) {
      return sameCommand(r) && r.type == t && r.code == c;
    });
    if (at == records_.end()) return std::nullopt;
    // Copied out first, since erasing invalidates the iterator.
    int page = at->page;
    // Requests sent before it have failed or been overtaken: their replies would be stale.
    records_.erase(records_.begin(), at + 1);
    return page;
  }
  at = std::find_if(records_.begin(), records_.end(), sameCommand);
  if (at == records_.end()) return std::nullopt;
  int page = at->page;
  records_.erase(at);
  return page;
}

void AlertTalentTopItem::emptyLines() {
  if (!list_) return;
  list_->removeChildren();
  lines_.clear();
  list_->updateContent();
  own_->setLine(nullptr);
}

void AlertTalentTopItem::showRanking(const platform::Value& data, const Json& reply) {
  if (!list_) return;
  last_ = data;
  // Even and odd pages alternate between two colour schemes, so page 3 uses scheme 1.
  int scheme = page_ % 2;
  bool tappable = type() == ABILITY_TYPE;
  list_->removeChildren();
  lines_.clear();
  const Json* listed = Reply::find(reply, "list");
  // A missing or empty list becomes six null entries, which at steps of 57 take up 342, about the
  // view's height of 341.
  std::vector<Json> shown;
  if (listed && listed->is_array() && !listed->empty())
    shown.assign(listed->begin(), listed->end());
  else
    shown.assign(BLANK_LINES, Json());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    auto line = std::make_shared<TopsItem>(shown[i]);
    line->setColorType(scheme);
    line->setX(LINE_X);
    line->setY(static_cast<double>(i) * LINE_STEP);
    // Only the talent page's lines react to a tap, and blank ones never do.
    if (tappable && line->hasLine()) {
      line->setMouseEnabled(true);
      // The line keeps its listener, so a strong pointer in the listener would make the line own
      // itself and never be freed.
      std::weak_ptr<TopsItem> weak = line;
      line->addEventListener(platform::MouseEvent::CLICK,
                             guardedListener([this, weak](platform::Event&) {
                               if (auto l = weak.lock()) tapped(l->line());
                             }));
    }
    list_->addChild(line);
    lines_.push_back(line);
  }
  list_->updateContent();
  list_->cull();
  const Json* own = Reply::find(reply, "player_rank");
  own_->setColorType(scheme);
  // Without a player_rank the own line gets a null entry, which also clears the previous page's.
  own_->setLine(own ? *own : Json());
  showLook();
}

// Called only once a ranking is shown, so until the reply comes the header, tip and dots remain
// those of the page shown before.
void AlertTalentTopItem::showLook() {
  const auto& p = pages()[static_cast<std::size_t>(page_)];
  dots_->setIndex(page_);
  TopLayout::show(header_, p.header);
  TopLayout::show(title_, p.title);
  tip_->setText(tipText(page_));
  reward_->setVisible(p.reward);
}

void AlertTalentTopItem::tapped(const Json& line) {
  const Json* player = Reply::find(line, "player_id");
  // A line without a player has nobody to look up, so nothing is sent.
  if (!named(player)) return;
  Command::send(Command::SHOW_GF_INFO_KEY, {{"p_id", platform::Value(Reply::toText(*player))}});
}

void AlertTalentTopItem::dispose() {
  if (disposeed()) return;
  // Keeps the popup alive until this method ends, even if the base's dispose drops the last other
  // reference.
  auto hold = self();
  records_.clear();
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
