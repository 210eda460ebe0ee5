/*
 * Shows the achievements as pages of tiles with a detail panel below for the selected one.
 * buildPages() makes the tiles and picks the first, and a tap goes through select(), which
 * rebuilds the panel. panelItems() turns an achievement into a flat list of items with line and
 * column, and layoutPanel() draws that list through itemView(). layoutPanel() also sets
 * panelHeight_, from which resize() derives the height of the whole popup, so resize() has to
 * follow it.
 */
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"

#include <algorithm>
#include <map>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Reply;

constexpr const char* BACK = "ui/item/item_back.png";
// Borders of 25 around the picture's centre: the panel of a single line (60 high) still fits.
const platform::Rectangle BACK_CENTRE(25, 25, 499, 617);
// The line pictures keep 20 at each end and 12 above and below.
const platform::Rectangle LINE_CENTRE(20, 12, 277, 20);
constexpr double SLIDER_X = (AlertHonorItem::WIDTH - AlertHonorItem::PAGE) / 2.0;
constexpr double SLIDER_Y = 65;
constexpr double DOTS_Y = SLIDER_Y + AlertHonorItem::PAGE_HEIGHT + 8;
constexpr double PANEL_X = 20;
constexpr double PANEL_WIDTH = AlertHonorItem::WIDTH - 2 * PANEL_X;
constexpr double LINE_X = 10;
constexpr double LINE_WIDTH = PANEL_WIDTH - 2 * LINE_X;
constexpr double LINE_FRAME_HEIGHT = 44;
constexpr double ITEM_X = 25;
constexpr double TEXT_SIZE = 20;
constexpr double TITLE_SIZE = 30;
constexpr std::uint32_t TEXT_COLOR = 0xFFEBC5;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double CLOSE_INSET = 92;
constexpr const char* NEWS_TEXT = "（点击查看）";
const std::vector<std::string> SYMBOLS = {"+", "-", "/", "x", "%", "(", ")"};

// layoutPanel() looks the section up with at(), which throws for an unknown key, so a new section
// name needs an entry here as well.
const std::map<std::string, std::string>& sectionFrames() {
  static const std::map<std::string, std::string> frames = {
      {"title", "ui/item/item_box_19.png"},  {"need", "ui/item/item_box_20.png"},
      {"goal", "ui/item/item_box_20.png"},   {"ability", "ui/item/item_box_21.png"},
      {"reward", "ui/item/item_box_22.png"}, {"news", "ui/item/item_box_21.png"}};
  return frames;
}

bool none(const std::string& cell) {
  return cell.empty() || cell == "0";
}

const char* sheetFor(bool short_) {
  return short_ ? "num3" : "num2";
}

std::string abilityPicture(std::int32_t type) {
  return Common::getAbilityTextPicPath(type).value_or("");
}

// Items of one section, two to a line from `line` on; the line after them is returned.
int place(std::vector<AlertHonorItem::PanelItem>& out,
          std::vector<AlertHonorItem::PanelItem> section, int line) {
  for (std::size_t i = 0; i < section.size(); ++i) {
    section[i].line = line + static_cast<int>(i / 2);
    section[i].column = static_cast<int>(i % 2);
    out.push_back(std::move(section[i]));
  }
  return line + static_cast<int>((section.size() + 1) / 2);
}

// Reads "id:count" entries separated by commas and makes one item for each achievement found. With
// "12:3" and a count of 2 so far the item reads "(2/3)" on the sheet for unmet needs. Entries with
// fewer than two fields are skipped.
std::vector<AlertHonorItem::PanelItem> needItems(const data::HonorData& honor,
                                                 const data::HonorsData& honors) {
  std::vector<AlertHonorItem::PanelItem> items;
  auto cell = HonorItem::cell(honor, "need_achieve");
  if (none(cell)) return items;
  for (const auto& entry : Reply::split(cell, ',')) {
    auto fields = Reply::split(entry, ':');
    if (fields.size() < 2) continue;
    auto required = honors.getHonor(Reply::textToInt(fields[0]));
    // An entry naming no achievement shows nothing.
    if (!required) continue;
    std::int32_t needed = Reply::textToInt(fields[1]);
    bool short_ = !honor.finished() && required->count() < needed;
    // Met needs show the required count on both sides, so 5 of 3 reads "(3/3)". A finished
    // achievement also shows its needs as met, whatever the current counts are.
    std::int32_t done = short_ ? required->count() : needed;
    items.push_back({"need", 0, 0, HonorItem::cell(*required, "name"),
                     "(" + std::to_string(done) + "/" + std::to_string(needed) + ")",
                     sheetFor(short_), ""});
  }
  return items;
}

// Gives at most one item, the description, with a number that depends on the type. A WORK goal of
// op_type 1 or 2 at step 3 of 5 reads "(3/5)", and "(5/5)" once finished or past the last step.
// Without a description there is no goal line, even if steps are set.
std::vector<AlertHonorItem::PanelItem> goalItems(const data::HonorData& honor) {
  auto desc = HonorItem::cell(honor, "need_desc");
  if (none(desc)) return {};
  AlertHonorItem::PanelItem item{"goal", 0, 0, desc, "", "", ""};
  std::int32_t steps = Reply::textToInt(HonorItem::cell(honor, "steps"));
  std::int32_t opType = Reply::textToInt(HonorItem::cell(honor, "op_type"));
  bool short_ = !honor.finished() && honor.step() < steps;
  if (honor.type() == data::HonorData::WORK && (opType == 1 || opType == 2)) {
    item.number =
        "(" + std::to_string(short_ ? honor.step() : steps) + "/" + std::to_string(steps) + ")";
    item.sheet = sheetFor(short_);
  } else if ((honor.type() == data::HonorData::WORK && opType == 3) ||
             honor.type() == data::HonorData::TOP) {
    // Here the number is the target value alone, without progress; only the choice of sheet tells
    // whether the goal is reached.
    item.number = "(" + std::to_string(Reply::textToInt(HonorItem::cell(honor, "con_value"))) + ")";
    item.sheet = sheetFor(short_);
  }
  // Other types keep an empty number, for which itemView() draws nothing.
  return {item};
}

std::vector<AlertHonorItem::PanelItem> abilityItems(const Common::Row& row) {
  std::vector<AlertHonorItem::PanelItem> items;
  auto need = Common::getNeedData(row);
  if (!need) return items;
  const auto& role = data::UserData::getInstance()->role();
  data::GirlDataPtr girl;
  // Levels are compared with the first girl of the list only. Without a role, a girl or the
  // ability itself the level counts as 0, so a positive requirement shows as unmet.
  if (role && !role->girls()->list().empty()) girl = role->girls()->list().front();
  for (std::int32_t type = 1; type <= 7; ++type) {
    auto required = need->abilitys()->getAbilityData(type);
    if (!required || required->value() == 0) continue;
    auto own = girl ? girl->ability()->getAbilityData(type) : nullptr;
    std::int32_t level = own ? own->value() : 0;
    // The required value goes into the text and the girl's own level into the number: 40 needed at
    // level 25 gives "40" and "(25)". An equal level counts as met.
    items.push_back({"ability", 0, 0, std::to_string(required->value()),
                     "(" + std::to_string(level) + ")", sheetFor(required->value() > level),
                     abilityPicture(type)});
  }
  return items;
}

std::vector<AlertHonorItem::PanelItem> rewardItems(const Common::Row& row) {
  std::vector<AlertHonorItem::PanelItem> items;
  auto reward = Common::getRewardData(row, Common::CURRENCY_FLAG | Common::EXP_FLAG);
  if (!reward) return items;
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto currency = reward->currencys()->getCurrency(type);
    if (!currency || currency->value() <= 0) continue;
    // For rewards the text field carries the path of a caption picture, not words; itemView()
    // passes it to the chip's setType().
    items.push_back({"reward", 0, 0, "ui/{lang}item/reward_t.png",
                     std::to_string(currency->value()), "num",
                     "ui/icon/c_" + std::to_string(type) + ".png"});
  }
  for (const auto& exp : reward->exps()->list()) {
    if (!exp) continue;
    // Only a gain needs its sign added, since to_string() already writes the minus of a negative
    // value. A 0 is shown without a sign.
    items.push_back({"reward", 0, 0, "ui/item/exp_t.png",
                     (exp->addExp() > 0 ? "+" : "") + std::to_string(exp->addExp()), "num1",
                     abilityPicture(exp->type())});
  }
  return items;
}

// The news row the second field of `active_events` names; null without one.
Common::Row newsRow(const data::HonorData& honor) {
  auto fields = Reply::split(HonorItem::cell(honor, "active_events"), ':');
  if (fields.size() < 2 || fields[1].empty()) return nullptr;
  return Common::getConfigObject("sys_news", fields[1]);
}

NumberItemPtr number(const std::string& sheet, const std::string& value) {
  auto n = std::make_shared<NumberItem>(sheet, 20, 25, SYMBOLS);
  n->setValue(value);
  return n;
}

TextPtr text(const std::string& value, double size) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL);
  t->setSize(size);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setText(value);
  t->setMouseEnabled(false);
  return t;
}

// The view of one panel item at its place in a line `LINE_HEIGHT` high.
ItemPtr itemView(const AlertHonorItem::PanelItem& item) {
  auto view = std::make_shared<Item>();
  double x = 0;
  if (item.section == "title") {
    auto t = text(item.text, TITLE_SIZE);
    // layoutPanel() shifts each view right by ITEM_X inside the line frame. Taking it off again
    // centres the title on the frame itself.
    t->setX((LINE_WIDTH - t->width()) / 2 - ITEM_X);
    t->setY((LINE_FRAME_HEIGHT - t->height()) / 2);
    view->addChild(t);
    return view;
  }
  if (item.section == "ability") {
    auto chip = std::make_shared<IconNeedItem>();
    chip->setType(item.icon);
    chip->setValue(Reply::textToInt(item.text));
    view->addChild(chip);
    x = chip->width() + 5;
  } else if (item.section == "reward") {
    auto chip = std::make_shared<IconStateItem>(item.sheet);
    chip->setIcon(item.icon);
    chip->setType(item.text);
    chip->setValue(item.number);
    view->addChild(chip);
    // The chip already holds the icon, caption and number, so returning here keeps the text and
    // number from being drawn a second time.
    return view;
  } else if (item.section == "news") {
    view->addChild(PictureUtil::image("ui/icon/news.png", false, 0, 2));
    x = 50;
  }
  // An ability's text is the value already given to its chip; only its number still follows, 5 to
  // the right of the chip.
  if (item.section != "ability" && !item.text.empty()) {
    auto t = text(item.text, TEXT_SIZE);
    t->setX(x);
    t->setY((LINE_FRAME_HEIGHT - t->height()) / 2);
    view->addChild(t);
    x += t->width() + 4;
  }
  if (!item.number.empty()) {
    auto n = number(item.sheet, item.number);
    n->setX(x);
    n->setY((LINE_FRAME_HEIGHT - 25) / 2);
    view->addChild(n);
  }
  return view;
}

std::shared_ptr<Scale9Grid> frame(const std::string& path, const platform::Rectangle& centre,
                                  double w, double h) {
  auto grid = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(path)), centre);
  grid->setWidth(w);
  grid->setHeight(h);
  return grid;
}

}  // namespace

AlertHonorItem::AlertHonorItem() {
  setWidth(WIDTH);
  setHeight(START_HEIGHT);
}

// Each place() call returns the first free line for the next section, so the call order is the
// order on the panel and line numbers never go down. layoutPanel() relies on that. Without a role
// the list is empty.
std::vector<AlertHonorItem::PanelItem> AlertHonorItem::panelItems(const data::HonorData& honor) {
  std::vector<PanelItem> items;
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return items;
  auto row = Common::getConfigObject("sys_achievement", std::to_string(honor.id()));
  int line = place(items, {{"title", 0, 0, HonorItem::cell(honor, "name"), "", "", ""}}, 0);
  line = place(items, needItems(honor, *role->honors()), line);
  line = place(items, goalItems(honor), line);
  line = place(items, abilityItems(row), line);
  line = place(items, rewardItems(row), line);
  // The news line appears only when openNews() would find something to open; both ask for a
  // finished achievement and an existing news row.
  if (honor.finished() && newsRow(honor))
    place(items, {{"news", 0, 0, NEWS_TEXT, "", "", "ui/icon/news.png"}}, line);
  return items;
}

int AlertHonorItem::linesOf(const std::vector<PanelItem>& items) {
  int lines = 0;
  // Two items can share a line, so the highest line counts, not the number of items. No items give
  // 0.
  for (const auto& item : items) lines = std::max(lines, item.line + 1);
  return lines;
}

void AlertHonorItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = frame(BACK, BACK_CENTRE, WIDTH, START_HEIGHT);
  addChild(frame_);

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, PAGE_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);

  panelFrame_ = frame(BACK, BACK_CENTRE, PANEL_WIDTH, 10);
  panelFrame_->setX(PANEL_X);
  panelFrame_->setY(PANEL_Y);
  addChild(panelFrame_);
  // The items live in a view of their own, apart from the panel's frame, so layoutPanel() can
  // remove all its children and the frame stays.
  panelView_ = std::make_shared<Item>();
  panelView_->setMouseEnabled(true);
  panelView_->setMouseChildren(true);
  panelView_->setX(PANEL_X);
  panelView_->setY(PANEL_Y);
  addChild(panelView_);

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_INSET);
  close_->addEventListener(
      platform::MouseEvent::CLICK,
      platform::makeListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  addChild(close_);

  buildPages();
  // Checked directly because buildPages() has already stored this tile as selected, and select()
  // ignores the tile that is selected.
  if (selected_) selected_->setChecked(true);
  layoutPanel();
  resize();
}

void AlertHonorItem::buildPages() {
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return;
  const auto& list = role->honors()->list();
  int pages = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (*it) {
      // The last non-null entry of the list sets the page count, so the list is expected to end on
      // its highest page: tiles are built only for pages 1 up to this number.
      pages = std::max(0, (*it)->page());
      break;
    }
  const auto& slider = paged_.slider();
  for (int p = 1; p <= pages; ++p) {
    std::vector<data::HonorDataPtr> onPage;
    for (const auto& honor : list)
      if (honor && honor->page() == p) onPage.push_back(honor);
    // Equal sorts keep the table's order.
    std::stable_sort(onPage.begin(), onPage.end(),
                     [](const auto& a, const auto& b) { return a->sort() < b->sort(); });
    for (std::size_t k = 0; k < onPage.size(); ++k) {
      auto tile = std::make_shared<HonorItem>(onPage[k]);
      // All pages lie side by side in the slider: page 1 starts at 0, page 2 one PAGE further
      // right. The remainder of k gives the column, the whole division below gives the row.
      tile->setX(static_cast<double>(p - 1) * PAGE +
                 static_cast<double>(k % COLUMNS) * TILE_STEP_X);
      tile->setY(static_cast<double>(k / COLUMNS) * TILE_STEP_Y);
      // The listener belongs to the tile, so a shared pointer captured in it would make the tile
      // keep itself alive.
      std::weak_ptr<HonorItem> weak = tile;
      tile->addEventListener(platform::MouseEvent::CLICK,
                             guardedListener([this, weak](platform::Event&) {
                               if (auto t = weak.lock()) select(t);
                             }));
      slider->addChild(tile);
      tiles_.push_back(tile);
      // The first tile built is the lowest sort of the first page that has any entries.
      if (!selected_) selected_ = tile;
    }
  }
  paged_.setCount(pages);
}

// Ignores null, the current tile and tiles not in tiles_. Since dispose() empties that list, a
// late call changes nothing.
void AlertHonorItem::select(const HonorItemPtr& tile) {
  if (!tile || tile == selected_ || std::find(tiles_.begin(), tiles_.end(), tile) == tiles_.end())
    return;
  if (selected_) selected_->setChecked(false);
  selected_ = tile;
  selected_->setChecked(true);
  layoutPanel();
  resize();
}

void AlertHonorItem::layoutPanel() {
  if (!panelView_) return;
  // The old link frame is a child of this view and goes with the others, so link_ is cleared too;
  // otherwise it would still point at the frame of the previous selection.
  panelView_->removeChildren();
  link_ = nullptr;
  items_ =
      selected_ && selected_->honor() ? panelItems(*selected_->honor()) : std::vector<PanelItem>{};
  int lines = linesOf(items_);
  int drawn = -1;
  for (const auto& item : items_) {
    double lineY = 5 + static_cast<double>(item.line) * LINE_HEIGHT;
    // Items arrive in line order, so a change of line marks the first item of a new one and the
    // frame is made once, even for two columns. It is added before its items and so lies behind
    // them.
    if (item.line != drawn) {
      drawn = item.line;
      auto line =
          frame(sectionFrames().at(item.section), LINE_CENTRE, LINE_WIDTH, LINE_FRAME_HEIGHT);
      line->setX(LINE_X);
      line->setY(lineY + (LINE_HEIGHT - LINE_FRAME_HEIGHT) / 2);
      panelView_->addChild(line);
      if (item.section == "news") {
        line->setMouseEnabled(true);
        link_ = line;
      }
    }
    auto view = std::dynamic_pointer_cast<Item>(itemView(item));
    view->setX(LINE_X + ITEM_X + static_cast<double>(item.column) * COLUMN_STEP);
    view->setY(lineY + (LINE_HEIGHT - LINE_FRAME_HEIGHT) / 2);
    // The icon and text of the news line lie over its frame. Taking no mouse themselves, they
    // leave the tap to the frame, which carries the listener.
    view->setMouseEnabled(false);
    panelView_->addChild(view);
  }
  if (link_) {
    // Each layout makes a new link frame, so listeners do not pile up from one selection to the
    // next.
    link_->addEventListener(platform::MouseEvent::CLICK,
                            guardedListener([this](platform::Event& e) {
                              // The news popup would take this very tap as its closing one.
                              e.stopPropagation();
                              openNews();
                            }));
  }
  // The 10 is the margin of 5 above the first line, as in lineY, and 5 below the last.
  panelHeight_ = LINE_HEIGHT * lines + 10;
  panelFrame_->setHeight(panelHeight_);
}

void AlertHonorItem::resize() {
  // From the lines laid out, not the frame's picture, which may not have loaded yet.
  setHeight(PANEL_Y + panelHeight_ + BELOW_PANEL);
  if (frame_) frame_->setHeight(height());
  // The height less BELOW_PANEL is the panel's bottom edge, so the dots sit 15 under it and move
  // with the number of lines.
  if (auto dots = paged_.dots()) dots->setY(height() - BELOW_PANEL + 15);
  // Centres the popup on the stage again after its height changed; the cast keeps it on a whole
  // pixel.
  setY(static_cast<int>((PictureUtil::stageHeight() - height()) / 2));
}

void AlertHonorItem::openNews() {
  // Checks the state again at the time of the tap and leaves quietly if the achievement or its
  // news row is not there.
  if (!selected_ || !selected_->honor() || !selected_->honor()->finished()) return;
  auto row = newsRow(*selected_->honor());
  if (!row) return;
  auto news = std::make_shared<AlertNews2Item>(row);
  Navigator::pop(news, true, vorn::ui::AlignMode::CENTER);
  news->setClick();
}

void AlertHonorItem::dispose() {
  if (disposeed()) return;
  // Holds a reference to this item until the function ends, in case the teardown releases the last
  // other one.
  auto hold = self();
  tiles_.clear();
  selected_ = nullptr;
  link_ = nullptr;
  // With the view null, layoutPanel() returns at once if it is called after this.
  panelView_ = nullptr;
  paged_ = PagedSlider();
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
