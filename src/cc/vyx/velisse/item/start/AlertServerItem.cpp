/*
 * Offers the visible servers in a grid and switches to the one tapped. init makes a cell for each
 * and ties its tap to choose, which works on the shared Common and UserData state rather than on
 * the popup. That is why choose is static and its listener captures no more than the server.
 */
#include "cc/vyx/velisse/item/start/AlertServerItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* FRAME = "ui/item/item_back.png";
constexpr const char* CLOSE = "ui/button/close_1.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr int FRAME_TOP = 32;
constexpr int FRAME_WIDTH = 549;
constexpr int FRAME_HEIGHT = 518;
constexpr int CLOSE_FROM_RIGHT = 92;

}  // namespace

AlertServerItem::AlertServerItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertServerItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(FRAME)), FRAME_CENTRE);
  frame_->setWidth(FRAME_WIDTH);
  frame_->setHeight(FRAME_HEIGHT);
  frame_->setY(FRAME_TOP);
  addChild(frame_);

  list_ =
      std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL, platform::Rectangle(0, 0, 525, 435));
  list_->setX(20);
  list_->setY(80);
  addChild(list_);
  // n counts the cells shown, not the servers, so a hidden server leaves no hole in the grid. The
  // fourth cell, n = 3, stands in column 1 and row 1, at 260, 73.
  int n = 0;
  for (const auto& server : Common::servers) {
    if (server->hide) continue;
    auto cell = std::make_shared<ServerItem>(server);
    cell->setX((n % 2) * COLUMN_STEP);
    cell->setY((n / 2) * ROW_STEP);
    ++n;
    // The listener does not keep the server alive; if it is gone by the time of the tap, choose
    // gets null and just steps back.
    std::weak_ptr<data::ServerData> chosen = server;
    cell->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([chosen](platform::Event&) { choose(chosen.lock()); }));
    list_->addChild(cell);
    // The cell is moved from here, so this has to stay the last use of it in the loop.
    cells_.push_back(std::move(cell));
  }

  close_ =
      std::make_shared<Button>(std::make_shared<Image>(utils::AssetFile(Common::getPath(CLOSE))));
  close_->setX(WIDTH - CLOSE_FROM_RIGHT);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);
}

void AlertServerItem::choose(const data::ServerDataPtr& server) {
  // Tapping the server already in use skips the reload and keeps the current user data.
  if (server && server->id != Common::sid) {
    Common::sid = server->id;
    // The reset comes before the loads; after them it would wipe what they had just read.
    data::UserData::getInstance()->reset();
    Common::loadUser();
    Common::loadData();
    // An unusable server falls back to the one requests will go to, whose id, account and
    // task progress then replace these.
    Common::getServer();
  }
  Navigator::flow(Navigator::CMD_BACK);
}

}  // namespace cc::vyx::velisse::item
