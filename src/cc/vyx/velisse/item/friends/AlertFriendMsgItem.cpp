/*
 * Lists the friend requests already held in the role's friends data, one row each, and draws them
 * once while the popup is built. Without a role or friends data only the background and close
 * button appear.
 */
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"

#include "cc/vyx/velisse/data/FriendsData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

AlertFriendMsgItem::AlertFriendMsgItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertFriendMsgItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/{lang}item/item_back_17.png"));

  close_ = AlertFriendItem::closeButton(WIDTH);
  addChild(close_);

  const auto& role = data::UserData::getInstance()->role();
  if (!role || !role->friends()) return;
  const auto& requests = role->friends()->msgList();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!requests[i]) continue;
    auto row = std::make_shared<FriendMsgItem>(requests[i]);
    row->setX(LEFT + static_cast<double>(i / ROWS) * COLUMN_STEP);
    row->setY(TOP + static_cast<double>(i % ROWS) * ROW_STEP);
    addChild(row);
    rows_.push_back(row);
  }
}

}  // namespace cc::vyx::velisse::item
