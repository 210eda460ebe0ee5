/*
 * Lists the bag's entries of one tab in a grid and hands a chosen entry on. init builds the fixed
 * parts, then observes the bag and has it notify, which comes back through update and draws the
 * first grid. A tab click goes through showTab, which stores the tab in the bag before rebuilding,
 * so that a later update reads the same tab back. The cells send their clicks to tapCell, which
 * keeps one of them selected until the next rebuild.
 */
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TAB_Y = 30;
constexpr double EQUIP_TAB_X = 40;
constexpr double GOODS_TAB_X = 205;
constexpr double DIVIDER_X = 60;
constexpr double DIVIDER_Y = 105;
constexpr double COUNT_X = 400;
constexpr double COUNT_Y = 50;
constexpr double LIST_X = 12;
constexpr double LIST_Y = 128;
constexpr double WELL_MARGIN = 6;

}  // namespace

AlertBagItem::AlertBagItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// Looked up afresh on each call and null while there is no role, so callers check the result
// before using it.
data::BagDataPtr AlertBagItem::bag() {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->bag() : nullptr;
}

void AlertBagItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(BagArt::frame(WIDTH, HEIGHT));
  // The well reaches 6 beyond the list on each side: it starts at 6, 122 and measures 537 by 447.
  addChild(BagArt::well(LIST_X - WELL_MARGIN, LIST_Y - WELL_MARGIN, LIST_WIDTH + 2 * WELL_MARGIN,
                        LIST_HEIGHT + 2 * WELL_MARGIN));
  addChild(BagArt::picture(BagArt::DIVIDER, DIVIDER_X, DIVIDER_Y));

  auto list = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                         platform::Rectangle{0, 0, LIST_WIDTH, LIST_HEIGHT});
  list->setAutoBarEnable(false);
  list->setX(LIST_X);
  list->setY(LIST_Y);
  addChild(list);
  grid_ = PropGrid(list);

  count_ = BagArt::label(26, true);
  count_->setText("0/0");
  count_->setX(COUNT_X);
  count_->setY(COUNT_Y);
  addChild(count_);

  // Under each tab button lies its tab's selected picture, shown while the button is hidden.
  addChild(BagArt::picture("ui/{lang}button/equip_bg_1.png", EQUIP_TAB_X, TAB_Y));
  addChild(BagArt::picture("ui/{lang}button/prop_bg_1.png", GOODS_TAB_X, TAB_Y));
  equipTab_ = BagArt::button("ui/{lang}button/equip_bg_2.png", EQUIP_TAB_X, TAB_Y);
  equipTab_->addEventListener(platform::MouseEvent::CLICK,
                              guardedListener([this](platform::Event&) { showTab(EQUIP_TAB); }));
  addChild(equipTab_);
  goodsTab_ = BagArt::button("ui/{lang}button/prop_bg_2.png", GOODS_TAB_X, TAB_Y);
  goodsTab_->addEventListener(platform::MouseEvent::CLICK,
                              guardedListener([this](platform::Event&) { showTab(GOODS_TAB); }));
  addChild(goodsTab_);
  showTabButtons();

  close_ = BagArt::closeButton(WIDTH);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             if (auto b = bag()) b->setType(EQUIP_TAB);
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);

  // Observing has to come before the notification, because update is what draws the first grid.
  // Without a bag the popup keeps its "0/0" and an empty list.
  if (auto b = bag()) {
    observing_ = b->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    b->notifyObservers();
  }
}

void AlertBagItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                          const platform::Value&) {
  auto b = bag();
  // A call without an observable, or from something other than the current bag, is ignored.
  if (!b || observable != b) return;
  tab_ = b->type() == GOODS_TAB ? GOODS_TAB : EQUIP_TAB;
  showTabButtons();
  rebuild();
}

void AlertBagItem::showTab(int tab) {
  tab_ = tab == GOODS_TAB ? GOODS_TAB : EQUIP_TAB;
  if (auto b = bag()) b->setType(tab_);
  showTabButtons();
  rebuild();
}

void AlertBagItem::showTabButtons() {
  if (equipTab_) equipTab_->setVisible(tab_ != EQUIP_TAB);
  if (goodsTab_) goodsTab_->setVisible(tab_ != GOODS_TAB);
}

PropItemPtr AlertBagItem::makeCell(const data::PropDataPtr& entry) {
  auto cell = std::make_shared<PropItem>();
  cell->setIsLock(tab_ == EQUIP_TAB);
  cell->setProp(entry);
  // The listener is stored on the cell itself, so a strong pointer in it would form a cycle and
  // keep the cell alive after the grid drops it.
  std::weak_ptr<PropItem> weak = cell;
  cell->addEventListener(platform::MouseEvent::CLICK,
                         guardedListener([this, weak](platform::Event&) {
                           if (auto c = weak.lock()) tapCell(c);
                         }));
  return cell;
}

void AlertBagItem::rebuild() {
  auto b = bag();
  // The count text doubles as the sign that init has run: a showTab before that only records the
  // tab.
  if (!b || !count_) return;
  // The cells are about to be made anew, so the old selection goes and the next tap selects
  // instead of opening.
  selected_.reset();
  // Counts the list of the whole bag, whichever tab is shown: 37 entries read "37/100" on both.
  count_->setText(std::to_string(b->list()->length()) + "/" + std::to_string(SLOTS));
  const int team = teamOf(tab_);
  const auto& entries = b->list();
  grid_.build(
      5, 0,
      [&](int star) {
        auto found = entries->getTypeProps(team, star);
        return found ? *found : PropGrid::Entries{};
      },
      [](int star) {
        auto header = std::make_shared<StarBarItem>(false);
        header->setStar(star);
        return header;
      },
      [this](const data::PropDataPtr& entry) { return makeCell(entry); });
}

// Tapping A marks A, tapping B moves the mark to B, and tapping B again opens it.
void AlertBagItem::tapCell(const PropItemPtr& cell) {
  if (cell != selected_) {
    if (selected_) selected_->setChecked(false);
    selected_ = cell;
    cell->setChecked(true);
    return;
  }
  // The entry must be in the bag before the flow, since the detail popup reads the bag's current
  // entry while it builds.
  if (auto b = bag()) b->setCurrent(cell->prop());
  Navigator::flow(Navigator::GAME_INFO_PROP);
}

void AlertBagItem::dispose() {
  if (disposeed()) return;
  // Holds a reference to this popup until the teardown is over, as dropping the observation or
  // leaving the parent may release others.
  auto hold = self();
  if (observing_)
    if (auto b = bag()) b->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  observing_ = false;
  selected_.reset();
  AlertItem::dispose();
  utils::Assets::disposeAssetData();
}

}  // namespace cc::vyx::velisse::item
