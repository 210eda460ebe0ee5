/*
 * Runs the shop popup from the config table to the price chips. Building reads the offers once,
 * sorts them and makes one tile per offer; changing the tab only swaps which of those tiles sit in
 * the list. A tap on a tile sets the selection and a count of 1, and Buy sends that offer's id to
 * the server. The reply puts the bought props into the bag, takes the price out and starts a queue
 * of flying chips. While that queue is set, presenting() is true and holds back Buy and close;
 * run() drives it and clears it when it ends.
 */
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/PropListData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/MouseEvent.h"
#include "vorn/utils/opers/Queue.h"

namespace cc::vyx::velisse::item {

namespace {

using action::ChipSteps;

constexpr double TAB_Y = 58;
constexpr double TAB_WIDTH = 140;
constexpr double TAB_GAP = 25;
// The tabs are laid out from here in steps of TAB_WIDTH + TAB_GAP, so the three start at x 40, 205
// and 370, and the last one ends at 510 of the popup's 550.
constexpr double TAB_LEFT = 40;
constexpr std::uint32_t GLOW_COLOR = 0xFFFFFF;
constexpr double GLOW_ALPHA = 0.75;
constexpr double GLOW_BLUR = 20;
constexpr double BUY_WIDTH = 160;
constexpr double WELL_MARGIN = 6;
constexpr std::uint32_t DESCRIPTION_COLOR = 0xFFFFFF;

struct Tab {
  int type;
  const char* picture;
};
constexpr Tab TABS[] = {{AlertShopItem::GOLD_TAB, "ui/button/shop_g.png"},
                        {AlertShopItem::CRYSTAL_TAB, "ui/button/shop_c.png"},
                        {AlertShopItem::MAGIC_TAB, "ui/button/shop_m.png"}};

// The whole text must be one finite number: "12" gives 12, while "", "12a" and "inf" give nothing.
// Refusing NaN also matters to the sort in offers(), since NaN compares false with everything and
// would break its ordering.
std::optional<double> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Null while there is no role, so each caller tests the result before it reads or books anything.
data::BagDataPtr bag() {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->bag() : nullptr;
}

// The price of an offer as a cost bundle: its currencies, each amount taken once.
data::NeedDataPtr priceOf(const data::ShopData& offer) {
  auto need = std::make_shared<data::NeedData>();
  auto price = Common::getCurrencys(offer.price(), 1);
  for (std::int32_t type = 1; type <= 5; ++type)
    need->currencys()->getCurrency(type)->setValue(price->getCurrency(type)->value());
  return need;
}

}  // namespace

AlertShopItem::AlertShopItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// Reads each config row into an offer together with its two sort keys, orders the rows, then hands
// out the offers alone. Without the table the result is empty and the shop has no tiles.
std::vector<data::ShopDataPtr> AlertShopItem::offers() {
  struct Row {
    std::optional<double> sort;
    std::optional<double> id;
    data::ShopDataPtr offer;
  };
  std::vector<Row> rows;
  if (auto all = Common::getConfigAllObject("sys_shop")) {
    for (const auto& value : all->toArray()) {
      auto row = value.as<vorn::data::ArrayList>();
      if (!row) continue;
      auto offer = std::make_shared<data::ShopData>();
      offer->parse(Common::toJson(*row));
      rows.push_back({numberOf(Common::cellText(*row, "sort")),
                      numberOf(Common::cellText(*row, "id")), std::move(offer)});
    }
  }
  // A readable number comes before an unreadable one, and two unreadable ones count as equal. Sort
  // values 2, none and 1 therefore come out as 1, 2, none.
  auto before = [](const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return a.has_value() && !b.has_value();
    return *a < *b;
  };
  // Sort decides first and id only breaks a tie. Rows equal in both keep the order of the config
  // table because the sort is stable.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (before(a.sort, b.sort)) return true;
    if (before(b.sort, a.sort)) return false;
    return before(a.id, b.id);
  });
  std::vector<data::ShopDataPtr> out;
  for (auto& row : rows) out.push_back(std::move(row.offer));
  return out;
}

// The list, balance and description must exist before setPage() at the end, which writes to all
// three. Tabs and tiles must be made before it too, as it marks the current tab and fills the
// grid.
void AlertShopItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  addChild(BagArt::frame(WIDTH, HEIGHT));
  addChild(BagArt::well(LIST_X - WELL_MARGIN, LIST_Y - WELL_MARGIN, LIST_WIDTH + 2 * WELL_MARGIN,
                        LIST_HEIGHT + 2 * WELL_MARGIN));

  list_ = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                     platform::Rectangle{0, 0, LIST_WIDTH, LIST_HEIGHT});
  list_->setX(LIST_X);
  list_->setY(LIST_Y);
  addChild(list_);

  balance_ = std::make_shared<IconItem>();
  balance_->setY(INFO_Y);
  addChild(balance_);
  description_ = std::make_shared<Text>();
  description_->setType(Text::TEXT_LABEL_CENTER);
  description_->setSize(24);
  description_->setBold(true);
  description_->setColor(DESCRIPTION_COLOR);
  description_->setY(INFO_Y + 10);
  addChild(description_);

  buy_ =
      BagArt::button("ui/{lang}button/buy_t.png", PictureUtil::halfDown(WIDTH - BUY_WIDTH), BUY_Y);
  buy_->addEventListener(platform::MouseEvent::CLICK,
                         guardedListener([this](platform::Event&) { onClickBuy(); }));
  addChild(buy_);
  close_ = BagArt::closeButton(WIDTH);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { tapClose(); }));
  addChild(close_);

  initTabs();
  initProp();
  setPage(GOLD_TAB);
}

void AlertShopItem::initTabs() {
  double x = TAB_LEFT;
  for (const auto& tab : TABS) {
    auto button = BagArt::button(tab.picture, x, TAB_Y);
    button->setId(tab.type);
    const int type = tab.type;
    button->addEventListener(platform::MouseEvent::CLICK,
                             guardedListener([this, type](platform::Event&) {
                               // Showing the same tab again would drop the selection and the
                               // count, so a tap on the current tab is ignored here as well as by
                               // its disabled mouse.
                               if (type != page_) setPage(type);
                             }));
    addChild(button);
    tabs_.push_back(button);
    x += TAB_WIDTH + TAB_GAP;
  }
}

void AlertShopItem::initProp() {
  for (auto& offer : offers()) {
    auto tile = std::make_shared<ShopItem>(std::move(offer));
    tile->setScaleX(TILE_SCALE);
    tile->setScaleY(TILE_SCALE);
    // The listener belongs to the tile itself. Holding the tile strongly in it would make a cycle
    // that keeps the tile alive for good.
    std::weak_ptr<ShopItem> weak = tile;
    tile->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this, weak](platform::Event&) {
                             if (auto t = weak.lock()) onClickItem(t);
                           }));
    tiles_.push_back(std::move(tile));
  }
}

ButtonPtr AlertShopItem::tabButton(int type) const {
  for (const auto& tab : tabs_)
    if (tab->id() == type) return tab;
  return nullptr;
}

std::vector<ShopItemPtr> AlertShopItem::shownTiles() const {
  std::vector<ShopItemPtr> out;
  for (const auto& tile : tiles_)
    if (tile->offer() && tile->offer()->type() == page_) out.push_back(tile);
  return out;
}

// Deselects, empties the list and lays out the tiles of the new tab from the top left. Every tab
// change thus needs a fresh choice before Buy does anything.
void AlertShopItem::setPage(int type) {
  if (selected_) selected_->setChecked(false);
  selected_.reset();

  // The tiles leave the list without being disposed: each is made once and kept.
  for (const auto& tile : tiles_)
    if (tile->parent()) list_->removeChild(tile);
  // Must be set before shownTiles(), which picks the tiles by page_.
  page_ = type;
  int i = 0;
  for (const auto& tile : shownTiles()) {
    // Tiles fill a row of three before the next one starts: index 4 is column 1, row 1, so it
    // lands at x 165, y 175.
    tile->setX((i % COLUMNS) * COLUMN_STEP);
    tile->setY((i / COLUMNS) * ROW_STEP);
    list_->addChild(tile);
    ++i;
  }

  for (const auto& tab : tabs_) {
    const bool current = tab->id() == page_;
    if (current)
      tab->setFilters({std::make_shared<platform::GlowFilter>(GLOW_COLOR, GLOW_ALPHA, GLOW_BLUR,
                                                              GLOW_BLUR, 2, 1, true)});
    else
      tab->setFilters({});
    tab->setMouseEnabled(!current);
  }

  showBalance();
  description_->setText("");
  count_ = 0;
}

// Shows 0 when there is no role, no bag or no such currency. The tab type doubles as the currency
// type and as the number in the icon's file name.
void AlertShopItem::showBalance() {
  std::int32_t amount = 0;
  if (auto b = bag())
    if (auto currency = b->currency()->getCurrency(page_)) amount = currency->value();
  balance_->setIcon("ui/icon/c_" + std::to_string(page_) + ".png");
  balance_->setValue(std::to_string(amount));
  // Centred last, because the width is read after the new icon and amount are in place.
  balance_->setX(PictureUtil::halfDown(WIDTH - balance_->width()));
  balance_->setVisible(true);
}

// The description takes the place of the balance, which comes back with the next setPage(). A
// second tap on the chosen tile changes nothing on screen and leaves the count at 1.
void AlertShopItem::onClickItem(const ShopItemPtr& tile) {
  if (tile != selected_) {
    if (selected_) selected_->setChecked(false);
    selected_ = tile;
    tile->setChecked(true);
    balance_->setVisible(false);
    description_->setText(ShopItem::description(tile->offer() ? tile->offer()->prop() : nullptr));
    description_->setX(PictureUtil::halfDown(WIDTH - description_->width()));
  }
  count_ = 1;
}

void AlertShopItem::onClickBuy() {
  if (presenting() || !selected_ || count_ <= 0 || !selected_->offer()) return;
  // Kept apart from the selection, because the tabs and tiles stay live until the reply comes. A
  // tab change in between clears selected_, but the reply still finds the price of the offer asked
  // for.
  bought_ = selected_->offer();
  Command::send(Command::SHOPPING_KEY, {{"gid", platform::Value(std::to_string(bought_->id()))},
                                        {"count", platform::Value(std::string("1"))}});
}

void AlertShopItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::SHOPPING_KEY) return;
  const auto reply = data.toJson();
  const auto* list = data::Reply::find(reply, "list");
  // A list that is no list of props books nothing: nothing bought, nothing paid.
  if (!list || !list->is_array()) return;
  auto offer = bought_ ? bought_ : (selected_ ? selected_->offer() : nullptr);
  auto b = bag();
  // Leaves before anything is booked, so without a bag neither the props nor the price are
  // counted.
  if (!b) return;
  data::PropListData bought;
  bought.parse(*list);
  b->addPropList(bought);
  if (offer) present(offer);
}

void AlertShopItem::present(const data::ShopDataPtr& offer) {
  // The same bundle is taken out of the bag and turned into chips, so what flies matches what was
  // paid.
  auto price = priceOf(*offer);
  if (auto b = bag()) b->delCurrency(*price->currencys());
  // A presentation still under way lands its chips at once.
  if (presenting()) endPresentation();
  auto chips = Common::getNeed(price);
  if (!chips || chips->empty()) return;
  flights_ = ChipSteps::fly(*chips, ChipSteps::shopFlights());
  // With no flight there is no queue to set, so presenting() stays false and Buy and close remain
  // open to the player.
  if (!flights_.group) return;
  auto queue = std::make_shared<vorn::utils::opers::Queue>(
      std::vector<vorn::utils::opers::OperPtr>{flights_.group});
  setQueue(queue);
  queue->execute();
  pump(true);
}

// Tests for the end before stepping, so the queue is cleared on the call after its last step. It
// must return at once then, since endPresentation() has dropped the queue.
void AlertShopItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  if (queue->step() == vorn::utils::opers::Oper::END) {
    endPresentation();
    return;
  }
  queue->run(interval);
}

// Serves both a queue that has ended and one broken off by a new purchase. Chips are cut first,
// then the queue is disposed before it is unset; unsetting it makes presenting() false again.
void AlertShopItem::endPresentation() {
  flights_.cut();
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  flights_ = {};
}

void AlertShopItem::tapClose() {
  if (presenting()) return;
  Navigator::flow(Navigator::CMD_BACK);
}

void AlertShopItem::dispose() {
  if (disposeed()) return;
  // Keeps the popup alive until the end of this method, even if the base dispose lets go of the
  // last other reference.
  auto hold = self();
  // Chips still up leave with the popup, and the counters still count to what the bag holds.
  flights_.cut();
  flights_ = {};
  selected_.reset();
  bought_.reset();
  // The tiles of the tabs not shown have no parent, so they are out of the list's reach. They are
  // moved out here and each is disposed by hand after the popup itself.
  auto tiles = std::move(tiles_);
  tiles_.clear();
  AlertItem::dispose();
  for (const auto& tile : tiles) tile->dispose();
}

}  // namespace cc::vyx::velisse::item
