/*
 * Shows a dialog of cash packs, one row each, with a close button on top. init() builds the rows
 * and connects their taps to onClickRow(), which sends the purchase request with the row's id.
 */
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* BACKGROUND = "ui/item/item_back_14.png";
constexpr const char* CLOSE = "ui/button/close_2.png";
constexpr double CLOSE_INSET = 70;

}  // namespace

AlertBuyItem::AlertBuyItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertBuyItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  addChild(PictureUtil::image(BACKGROUND));

  for (int index = 1; index <= PACKS; ++index) {
    // The pack's id is its place in the list: the client keeps no table of packs.
    auto row = std::make_shared<BuyItem>(index, std::to_string(index));
    row->setX(PictureUtil::halfDown(WIDTH - BuyItem::WIDTH));
    row->setY(ROWS_Y + ROW_STEP * (index - 1));
    // The row holds this listener, so a strong pointer inside it would make the row own itself and
    // never be freed.
    std::weak_ptr<BuyItem> weak = row;
    row->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this, weak](platform::Event&) {
                            if (auto r = weak.lock()) onClickRow(r);
                          }));
    addChild(row);
    // The move empties row, so it has to come after the last use of it.
    rows_.push_back(std::move(row));
  }

  close_ = BagArt::button(CLOSE, WIDTH - CLOSE_INSET, 14);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);
}

void AlertBuyItem::onClickRow(const BuyItemPtr& row) {
  Command::send(Command::BUY_CASH_KEY, {{"id", platform::Value(row->id())}});
}

}  // namespace cc::vyx::velisse::item
