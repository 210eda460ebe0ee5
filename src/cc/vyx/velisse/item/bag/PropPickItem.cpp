/*
 * Builds the shared popup in drawing order, calling the subclass's two hooks between the panel,
 * the list and the close button, then joins the bag's observers and makes the bag notify them.
 * That notice reaches update(), which calls rebuild(), so the first fill and later refreshes take
 * the same path. dispose() leaves the bag again.
 */
#include "cc/vyx/velisse/item/bag/PropPickItem.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double LIST_X = 12;
constexpr double LIST_Y = 60;
constexpr double WELL_MARGIN = 6;
constexpr double DIVIDER_X = 60;
constexpr double DIVIDER_Y = 516;
constexpr double LOWER_Y = 528;
constexpr double LOWER_HEIGHT = 130;

}  // namespace

PropPickItem::PropPickItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

const data::RoleDataPtr& PropPickItem::role() {
  return data::UserData::getInstance()->role();
}

data::EquipDataPtr PropPickItem::currentPiece() {
  const auto& r = role();
  return r ? std::dynamic_pointer_cast<data::EquipData>(r->bag()->current()) : nullptr;
}

PropGrid::Entries PropPickItem::piecesOf(int star, int flags,
                                         const std::function<bool(const data::PropData&)>& keep) {
  PropGrid::Entries kept;
  const auto& r = role();
  if (!r) return kept;
  // A null result and null entries are dropped here, so `keep` and the callers never meet a null
  // piece.
  auto found = r->bag()->list()->getTypeProps(data::PropData::EQUIP, star, flags);
  if (!found) return kept;
  for (const auto& entry : *found)
    if (entry && keep(*entry)) kept.push_back(entry);
  return kept;
}

void PropPickItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(BagArt::frame(WIDTH, HEIGHT));
  // The well reaches 6 past the list on each side: x is 12 - 6 = 6 and the width 525 + 12 = 537.
  addChild(BagArt::well(LIST_X - WELL_MARGIN, LIST_Y - WELL_MARGIN, LIST_WIDTH + 2 * WELL_MARGIN,
                        LIST_HEIGHT + 2 * WELL_MARGIN));
  addChild(BagArt::picture(BagArt::DIVIDER, DIVIDER_X, DIVIDER_Y));
  addChild(BagArt::well(LIST_X, LOWER_Y, LIST_WIDTH, LOWER_HEIGHT));
  addLowerArt();

  auto list = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                         platform::Rectangle{0, 0, LIST_WIDTH, LIST_HEIGHT});
  list->setX(LIST_X);
  list->setY(LIST_Y);
  addChild(list);
  // Set before addControls(), so the subclass's controls can already use the grid.
  grid_ = PropGrid(list);

  addControls();
  close_ = BagArt::closeButton(WIDTH);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);

  // Comes last because the notice leads to rebuild(), which may use the grid and the controls made
  // above.
  if (const auto& r = role()) {
    observing_ = r->bag()->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    r->bag()->notifyObservers();
  }
}

void PropPickItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                          const platform::Value&) {
  const auto& r = role();
  // The role is read afresh, so a notice from anything but the present role's bag is ignored.
  if (r && observable == r->bag()) rebuild();
}

void PropPickItem::dispose() {
  if (disposeed()) return;
  // Keeps this popup alive to the end of the call, even if the references dropped on the way were
  // the last others.
  auto hold = self();
  if (observing_)
    if (const auto& r = role())
      r->bag()->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  observing_ = false;
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
