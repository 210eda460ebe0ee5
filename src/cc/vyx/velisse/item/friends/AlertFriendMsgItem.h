#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/friends/FriendMsgItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"

namespace cc::vyx::velisse::item {

// The friend requests of the last friend list reply, one row each in columns of six; opening it
// marks them all seen (in the client only). It sends nothing.
class AlertFriendMsgItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 568;
  static constexpr int ROWS = 6;
  static constexpr int ROW_STEP = 63;
  static constexpr int COLUMN_STEP = 440;
  static constexpr int LEFT = 55;
  static constexpr int TOP = 100;

  AlertFriendMsgItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertFriendMsgItem"; }

  const std::vector<FriendMsgItemPtr>& rows() const { return rows_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  std::vector<FriendMsgItemPtr> rows_;
  ButtonPtr close_;
};

using AlertFriendMsgItemPtr = std::shared_ptr<AlertFriendMsgItem>;

}  // namespace cc::vyx::velisse::item
